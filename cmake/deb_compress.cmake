# Run by cpack on the staged files: Debian wants manual pages and the changelog gzipped, which an
# ordinary install leaves as text. -n keeps the package the same from build to build.
file(GLOB_RECURSE _texts
     "${CPACK_TEMPORARY_DIRECTORY}/*/share/man/man*/*.[1-9]"
     "${CPACK_TEMPORARY_DIRECTORY}/*/share/doc/pelkano/changelog")
foreach(_text IN LISTS _texts)
  execute_process(COMMAND gzip -9nf "${_text}" RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "gzip ${_text} failed")
  endif()
endforeach()
