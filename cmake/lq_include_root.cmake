# lq_include_root(TARGET FOLDER [PUBLIC|PRIVATE])
#
# Gives TARGET an include folder of its own in the build tree holding one
# link, FOLDER, to the current source folder. Its headers are then included
# as "FOLDER/name.h", and only by TARGET and what links it (PUBLIC, the
# default): a library that includes a header of one it does not link fails to
# compile.
function(lq_include_root target folder)
  set(scope PUBLIC)
  if(ARGC GREATER 2)
    set(scope ${ARGV2})
  endif()
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} ${scope} ${root})
endfunction()
