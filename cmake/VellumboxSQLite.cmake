# The SQLite every module links: one static library built from the official amalgamation,
# which scripts/bootstrap unpacks from a pinned, checksummed npm package
# (scripts/sqlite-amalgamation.sha256). Debian's SQLite is never used: its 3.40 refuses
# the contentless full-text index the catalog prefers, which needs 3.43.
set(VB_SQLITE_AMALGAMATION_DIR "${PROJECT_SOURCE_DIR}/.cache/sqlite-amalgamation" CACHE PATH
    "Folder holding the SQLite amalgamation (sqlite3.c, sqlite3.h) that scripts/bootstrap fetches")

set(_vb_sqlite_header "${VB_SQLITE_AMALGAMATION_DIR}/sqlite3.h")
if(NOT EXISTS "${VB_SQLITE_AMALGAMATION_DIR}/sqlite3.c" OR NOT EXISTS "${_vb_sqlite_header}")
  message(FATAL_ERROR "The SQLite amalgamation is missing from ${VB_SQLITE_AMALGAMATION_DIR}. "
                      "Run ./scripts/bootstrap to fetch it, or point VB_SQLITE_AMALGAMATION_DIR at a "
                      "folder holding sqlite3.c and sqlite3.h of SQLite 3.43 or newer.")
endif()
file(STRINGS "${_vb_sqlite_header}" _vb_sqlite_version_line REGEX "^#define SQLITE_VERSION_NUMBER +[0-9]+")
string(REGEX MATCH "[0-9]+$" _vb_sqlite_version_number "${_vb_sqlite_version_line}")
if(NOT _vb_sqlite_version_number OR _vb_sqlite_version_number LESS 3043000)
  message(FATAL_ERROR "${_vb_sqlite_header} declares SQLite version number '${_vb_sqlite_version_number}'; "
                      "the catalog needs 3.43 (3043000) or newer. Run ./scripts/bootstrap.")
endif()

add_library(VellumboxSQLite STATIC "${VB_SQLITE_AMALGAMATION_DIR}/sqlite3.c")
# SQLite is not our code: it builds without our warning and sanitizer flags, so that a
# sanitized test build checks our code at full speed and an upstream warning cannot drown ours.
set_property(TARGET VellumboxSQLite PROPERTY COMPILE_OPTIONS "")
# The sanitizer builds compile our code with -O1; the tests spend much of their time in
# SQLite, which stays at -O2 there too.
if(VB_SANITIZE OR VB_FUZZ)
  set_property(TARGET VellumboxSQLite PROPERTY COMPILE_OPTIONS -O2)
endif()
target_include_directories(VellumboxSQLite SYSTEM PUBLIC "${VB_SQLITE_AMALGAMATION_DIR}")
target_compile_definitions(VellumboxSQLite PRIVATE
  # The catalog's full-text index.
  SQLITE_ENABLE_FTS5
  # Catalogs and key stores hold mail text and keys: new database, journal and WAL files
  # are readable by their owner only (the umask may narrow this further).
  SQLITE_DEFAULT_FILE_PERMISSIONS=0600
  # Serialized: one connection may be used from several threads (connections are opened
  # with SQLITE_OPEN_FULLMUTEX as well).
  SQLITE_THREADSAFE=1
  # A double-quoted word is an identifier, never a string: a misspelt column fails at
  # prepare time instead of silently comparing with text.
  SQLITE_DQS=0
  # Defensive defaults. Functions and virtual tables named in the schema run only when
  # they are harmless, whoever wrote the file; extensions cannot be loaded at all; deleted
  # content is overwritten (writable connections also ask for this, so erased mail and
  # shredded keys leave nothing in free pages).
  SQLITE_TRUSTED_SCHEMA=0
  SQLITE_OMIT_LOAD_EXTENSION
  SQLITE_SECURE_DELETE
  # The ingest benchmark splits the catalog's size by table with the dbstat table.
  SQLITE_ENABLE_DBSTAT_VTAB
  # Nothing reads SQLite's memory statistics; keeping them costs a lock per allocation.
  SQLITE_DEFAULT_MEMSTATUS=0
  # Each page cache allocates its pages as it needs them instead of twenty at once: a short
  # process (a search from the command line) then touches only the memory it uses, and the
  # temporary and in-memory databases of an opening cost no bulk each.
  SQLITE_DEFAULT_PCACHE_INITSZ=0
  # Thread-safe local time for the date functions (glibc has localtime_r).
  HAVE_LOCALTIME_R=1)
# Not set on purpose: foreign keys (every writable connection turns them on) and URI file
# names (only the immutable open uses one, and asks for it with SQLITE_OPEN_URI).
target_link_libraries(VellumboxSQLite PUBLIC Threads::Threads m)
