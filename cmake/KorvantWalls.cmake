# The walls between the kinds of the program's code, as the configuration
# checks them (korvant_subsystem and korvant_check_walls in the top
# CMakeLists.txt). They take files and give back the fault as text, so that
# tests/walls/CheckWalls.cmake can try them on files of its own.

# korvant_list_sources(prefix folder dir files [RULES names...]
#                      [PRINTOUTS names...] [WINDOWS names...] [EXCLUDE files...])
# Sorts `files` (the folder's .cpp and .h, full paths under dir) into
# <prefix>_rules, <prefix>_printouts and <prefix>_windows; a name stands for
# its .cpp and .h. Every file is in exactly one list or excluded: otherwise
# <prefix>_fault names the file, else it is empty.
function(korvant_list_sources prefix folder dir files)
  cmake_parse_arguments(ARG "" "" "RULES;PRINTOUTS;WINDOWS;EXCLUDE" ${ARGN})
  set(unlisted ${files})
  foreach(x ${ARG_EXCLUDE})
    list(REMOVE_ITEM unlisted ${dir}/${x})
  endforeach()
  set(fault "")
  foreach(kind rules printouts windows)
    string(TOUPPER ${kind} KIND)
    set(${kind})
    foreach(name ${ARG_${KIND}})
      set(found)
      foreach(ext cpp h)
        set(f ${dir}/${name}.${ext})
        if(f IN_LIST files)
          list(APPEND found ${f})
        endif()
      endforeach()
      if(NOT found AND NOT fault)
        set(fault "${folder}/${name}: no such .cpp or .h")
      endif()
      foreach(f ${found})
        if(NOT f IN_LIST unlisted AND NOT fault)
          get_filename_component(n ${f} NAME)
          set(fault "${folder}/${n} is named twice in ${folder}/CMakeLists.txt: a file is a rule, a printout or a window")
        endif()
      endforeach()
      list(REMOVE_ITEM unlisted ${found})
      list(APPEND ${kind} ${found})
    endforeach()
    set(${prefix}_${kind} ${${kind}} PARENT_SCOPE)
  endforeach()
  if(unlisted AND NOT fault)
    list(GET unlisted 0 f)
    get_filename_component(n ${f} NAME)
    set(fault "${folder}/${n} is named in no list of ${folder}/CMakeLists.txt: name it among the RULES, PRINTOUTS or WINDOWS")
  endif()
  set(${prefix}_fault "${fault}" PARENT_SCOPE)
endfunction()

# korvant_include_faults(out files what rooms allowed forbidden)
# The #include lines of `files` that their wall refuses, one message for
# each file that has one, naming the file and the first such include
# (`what` says where the files stand, "among the rules of vouchers/"): a
# quoted include neither in the rooms (a regular expression over the path)
# nor among the allowed headers (paths); an angle include of a forbidden Qt
# module (Widgets, Gui, PrintSupport), named by its folder
# (<QtWidgets/QMessageBox>) or by a header in the module's own include
# folder, KORVANT_QT_HEADERS_<module> (<QMessageBox>, <qwidget.h>,
# <QtWidgets>). Each file is read once, and each header name looked for
# once in each module's folder.
function(korvant_include_faults out files what rooms allowed forbidden)
  set(faults)
  set(modules ${forbidden})
  list(JOIN modules "|" modules)
  set(harmless)
  foreach(file ${files})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${file})
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    set(fault "")
    foreach(line ${lines})
      if(line MATCHES "include[ \t]*\"([^\"]*)\"")
        set(inc ${CMAKE_MATCH_1})
        if(NOT inc MATCHES "${rooms}" AND NOT inc IN_LIST allowed)
          set(fault "${rel} is ${what} and may not include \"${inc}\"")
        endif()
      elseif(line MATCHES "include[ \t]*<([^>]*)>")
        set(inc ${CMAKE_MATCH_1})
        if(inc IN_LIST harmless)
          continue()
        elseif(inc MATCHES "^Qt(${modules})(/|$)")
          set(fault "${rel} is ${what} and may not include <${inc}>, a header of Qt ${CMAKE_MATCH_1}")
        else()
          foreach(m ${forbidden})
            if(EXISTS "${KORVANT_QT_HEADERS_${m}}/${inc}")
              set(fault "${rel} is ${what} and may not include <${inc}>, a header of Qt ${m}")
              break()
            endif()
          endforeach()
          if(NOT fault)
            list(APPEND harmless ${inc})
          endif()
        endif()
      endif()
      if(fault)
        list(APPEND faults ${fault})
        break()
      endif()
    endforeach()
  endforeach()
  set(${out} ${faults} PARENT_SCOPE)
endfunction()
