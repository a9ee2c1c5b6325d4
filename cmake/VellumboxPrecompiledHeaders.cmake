# Qt's headers and the standard library's are most of what a file of the desktop
# application compiles: with clang (the test build) each program of the application parses
# them once, into a precompiled header, instead of once per file. clang's header carries no
# time stamp, so that ccache (with the sloppiness scripts/build sets) can reuse what it
# compiled. g++ builds stay without one, so that they still find a missing #include.
set(VB_PCH_CORE <QObject> <QString> <QStringList> <QPointer> <QThreadPool> <QTimer> <algorithm>
    <functional> <map> <memory> <optional> <set> <string> <vector> <nlohmann/json.hpp>)
set(VB_PCH_WIDGETS ${VB_PCH_CORE} <QApplication> <QLabel> <QLineEdit> <QPushButton> <QHBoxLayout>
    <QVBoxLayout> <QMenu> <QToolButton> <QComboBox> <QCheckBox> <QPainter>)

# vb_precompile_headers(<target> core|widgets [gtest])
function(vb_precompile_headers target level)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT TARGET ${target})
    return()
  endif()
  set(headers ${VB_PCH_CORE})
  if(level STREQUAL "widgets")
    set(headers ${VB_PCH_WIDGETS})
  endif()
  if("gtest" IN_LIST ARGN)
    list(APPEND headers <gtest/gtest.h>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
  target_compile_options(${target} PRIVATE -Xclang -fno-pch-timestamp)
endfunction()
