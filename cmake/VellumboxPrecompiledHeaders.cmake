# The standard library's headers, the JSON library's and (in the application) Qt's are
# most of what a file of the application or of a test program parses: with clang (the test
# build) each such program parses them once, into a precompiled header, instead of once per
# file. clang's header carries no time stamp, so that ccache (with the sloppiness
# scripts/build sets) reuses the files compiled with it. The engine libraries have none:
# a header every file sees can change which function an unqualified call finds (ADL).
# g++ builds stay without one, so that they still find a missing #include.
set(VB_PCH_PLAIN <algorithm> <functional> <map> <memory> <optional> <set> <string> <vector>
    <nlohmann/json.hpp>)
set(VB_PCH_CORE ${VB_PCH_PLAIN} <QObject> <QString> <QStringList> <QPointer> <QThreadPool> <QTimer>)
set(VB_PCH_WIDGETS ${VB_PCH_CORE} <QApplication> <QLabel> <QLineEdit> <QPushButton> <QHBoxLayout>
    <QVBoxLayout> <QMenu> <QToolButton> <QComboBox> <QCheckBox> <QPainter>)

# vb_precompile_headers(<target> plain|core|widgets [gtest]): core adds QtCore, widgets
# QtWidgets, gtest GoogleTest.
function(vb_precompile_headers target level)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT TARGET ${target})
    return()
  endif()
  string(TOUPPER ${level} level)
  set(headers ${VB_PCH_${level}})
  if("gtest" IN_LIST ARGN)
    list(APPEND headers <gtest/gtest.h>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
  target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
endfunction()
