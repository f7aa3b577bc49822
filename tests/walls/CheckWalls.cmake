# The walls' checks (cmake/KorvantWalls.cmake) tried on files of their own,
# written into WORK: what a rule or printout file may not include is refused
# with the file named, what it may include passes, and a source that no list
# of its folder names is refused with the file named. CTest runs it as
# cmake -P, given the Qt include folders (KORVANT_QT_HEADERS_<module>).
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/KorvantWalls.cmake)
set(CMAKE_SOURCE_DIR ${WORK})
file(REMOVE_RECURSE ${WORK})
set(failures "")

# One include line in a vouchers/ file of the given kind; `says` is the
# whole refusal, or "" where the line passes.
function(expect kind line says)
  set(file ${WORK}/vouchers/Case.cpp)
  file(WRITE ${file} "#include \"vouchers/Case.h\"\n\n${line}\n#include <QString>\n")
  if(kind STREQUAL rules)
    korvant_include_faults(found "${file}" "among the rules of vouchers/" "^core/data/" "vouchers/Case.h"
      "Widgets;Gui;PrintSupport")
  else()
    korvant_include_faults(found "${file}" "among the printouts of vouchers/" "^core/(data|report)/"
      "vouchers/Case.h" "Widgets;PrintSupport")
  endif()
  if(NOT "${found}" STREQUAL "${says}")
    set(failures "${failures}${kind}, ${line}:\n  found: ${found}\n  wanted: ${says}\n" PARENT_SCOPE)
  endif()
endfunction()

set(rule "vouchers/Case.cpp is among the rules of vouchers/ and may not include")
expect(rules "#include <QtWidgets/QMessageBox>" "${rule} <QtWidgets/QMessageBox>, a header of Qt Widgets")
expect(rules "#include <QMessageBox>" "${rule} <QMessageBox>, a header of Qt Widgets")
expect(rules "#  include <qmessagebox.h>" "${rule} <qmessagebox.h>, a header of Qt Widgets")
expect(rules "#include <QtWidgets>" "${rule} <QtWidgets>, a header of Qt Widgets")
expect(rules "#include <QColor>" "${rule} <QColor>, a header of Qt Gui")
expect(rules "#include <QtGui/QImage>" "${rule} <QtGui/QImage>, a header of Qt Gui")
expect(rules "#include <QPrinter>" "${rule} <QPrinter>, a header of Qt PrintSupport")
expect(rules "#include \"core/forms/RunState.h\"" "${rule} \"core/forms/RunState.h\"")
expect(rules "#include \"core/report/Report.h\"" "${rule} \"core/report/Report.h\"")
expect(rules "#include \"QMessageBox\"" "${rule} \"QMessageBox\"")
expect(rules "#include \"core/data/Money.h\"" "")
expect(rules "#include <QSqlQuery>" "")
expect(rules "#include <QtCore/QDate>" "")
expect(rules "#include <optional>" "")
expect(rules "// #include <QWidget>" "")

set(printout "vouchers/Case.cpp is among the printouts of vouchers/ and may not include")
expect(printouts "#include <QWidget>" "${printout} <QWidget>, a header of Qt Widgets")
expect(printouts "#include <QtPrintSupport/QPrinter>" "${printout} <QtPrintSupport/QPrinter>, a header of Qt PrintSupport")
expect(printouts "#include <QPageSetupDialog>" "${printout} <QPageSetupDialog>, a header of Qt PrintSupport")
expect(printouts "#include \"core/viewer/ShowReport.h\"" "${printout} \"core/viewer/ShowReport.h\"")
expect(printouts "#include <QColor>" "")
expect(printouts "#include <QtGui/QPainter>" "")
expect(printouts "#include \"core/report/Report.h\"" "")

# The sources of a folder: each in one list.
file(WRITE ${WORK}/stock/Items.cpp "")
file(WRITE ${WORK}/stock/Items.h "")
file(WRITE ${WORK}/stock/frmStock.cpp "")
file(WRITE ${WORK}/stock/Stray.cpp "")
file(GLOB files ${WORK}/stock/*.cpp ${WORK}/stock/*.h)
function(expect_lists says)
  korvant_list_sources(src stock ${WORK}/stock "${files}" ${ARGN})
  if(NOT "${src_fault}" STREQUAL "${says}")
    set(failures "${failures}lists ${ARGN}:\n  found: ${src_fault}\n  wanted: ${says}\n" PARENT_SCOPE)
  endif()
endfunction()
expect_lists("stock/Stray.cpp is named in no list of stock/CMakeLists.txt: name it among the RULES, PRINTOUTS or WINDOWS"
  RULES Items WINDOWS frmStock)
expect_lists("stock/Items.cpp is named twice in stock/CMakeLists.txt: a file is a rule, a printout or a window"
  RULES Items WINDOWS frmStock Stray Items)
expect_lists("stock/Missing: no such .cpp or .h" RULES Items Missing WINDOWS frmStock Stray)
expect_lists("" RULES Items WINDOWS frmStock EXCLUDE Stray.cpp)
korvant_list_sources(src stock ${WORK}/stock "${files}" RULES Items PRINTOUTS Stray WINDOWS frmStock)
if(NOT src_rules STREQUAL "${WORK}/stock/Items.cpp;${WORK}/stock/Items.h"
   OR NOT src_printouts STREQUAL "${WORK}/stock/Stray.cpp" OR NOT src_windows STREQUAL "${WORK}/stock/frmStock.cpp")
  string(APPEND failures "lists: ${src_rules} | ${src_printouts} | ${src_windows}\n")
endif()

file(REMOVE_RECURSE ${WORK})
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message("every wall holds")
