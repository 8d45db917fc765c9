# The name a library opened at run time is loaded by (engine/os/shared_library.h):
# on Android the unversioned lib<base>.so the package ships beside the
# program's own libraries; elsewhere the found library's name up to its major
# version (libcurl.so.4), which the system's loader has.
function(ts_soname out file base)
  if(ANDROID)
    set(name "lib${base}.so")
  else()
    set(name "")
    if(file AND EXISTS "${file}")
      file(REAL_PATH "${file}" real)
      get_filename_component(real "${real}" NAME)
      if(real MATCHES "^(lib[^.]+\\.so\\.[0-9]+)")
        set(name "${CMAKE_MATCH_1}")
      endif()
    endif()
    if(NOT name)
      message(FATAL_ERROR "cannot tell the run-time name of ${base} from '${file}'")
    endif()
  endif()
  set(${out} "${name}" PARENT_SCOPE)
endfunction()

# cmake [-DANDROID=ON] -DFILE=<library> -DBASE=<name> -P library_names.cmake
# prints the name, so a test can ask what another platform would load.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  ts_soname(name "${FILE}" "${BASE}")
  message("${name}")
endif()
