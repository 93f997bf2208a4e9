# lq_win32_resources(TARGET DESCRIPTION)
# Gives a Windows program its manifest (common controls 6, per-monitor DPI
# awareness), the application icon (id LQ_IDI_APP from app_resources.h, on
# the target's include path), a version resource, and the Unicode entry point
# (wmain or wWinMain, -municode).
set(LQ_WIN32_RES_DIR ${CMAKE_CURRENT_LIST_DIR}/win)
set(LQ_WIN32_VERSION 1.0.0.0)

function(lq_win32_resources target description)
  set(LQ_RC_TARGET ${target})
  set(LQ_RC_DESCRIPTION "${description}")
  set(LQ_RC_DIR ${LQ_WIN32_RES_DIR})
  set(LQ_RC_VERSION ${LQ_WIN32_VERSION})
  string(REPLACE "." "," LQ_RC_VERSION_COMMAS ${LQ_WIN32_VERSION})
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.rc)
  configure_file(${LQ_WIN32_RES_DIR}/app.rc.in ${rc} @ONLY)
  set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS
               ${LQ_WIN32_RES_DIR}/logquery.manifest ${LQ_WIN32_RES_DIR}/logquery.ico
               ${LQ_WIN32_RES_DIR}/app_resources.h)
  target_sources(${target} PRIVATE ${rc})
  target_include_directories(${target} PRIVATE ${LQ_WIN32_RES_DIR})
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-municode>)
  target_link_options(${target} PRIVATE -municode)
endfunction()
