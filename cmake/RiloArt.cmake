# The pictures and sounds of the client, made by tools/artgen at build time
# into the build tree (never committed):
#   RILO_ART_DIR      everything the generator writes (<build>/art)
#   RILO_CLIENT_DIR   where the client's exe belongs: the default skin is
#                     copied to <RILO_CLIENT_DIR>/skins/skin1/
#   rilo_art          the target that makes them; depend on it to use them
include_guard(GLOBAL)

set(RILO_ARTGEN ${RILO_ROOT}/tools/artgen/artgen.py)
# Debian's interpreter first: it is the one that has Pillow (python3-pil).
find_program(RILO_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT RILO_PYTHON3)
  find_program(RILO_PYTHON3 python3 REQUIRED)
endif()
execute_process(COMMAND ${RILO_PYTHON3} -c "import PIL" RESULT_VARIABLE pil_missing OUTPUT_QUIET ERROR_QUIET)
if(pil_missing)
  message(FATAL_ERROR "${RILO_PYTHON3} has no Pillow: install python3-pil (tools/setup.sh)")
endif()

set(RILO_ART_DIR ${CMAKE_BINARY_DIR}/art)
set(RILO_CLIENT_DIR ${CMAKE_BINARY_DIR}/client)
file(GLOB RILO_ARTGEN_SOURCES ${RILO_ROOT}/tools/artgen/*.py)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${RILO_ARTGEN_SOURCES})

if(WIN32)
  execute_process(COMMAND ${RILO_PYTHON3} ${RILO_ARTGEN} --list ${RILO_ART_DIR}
    OUTPUT_VARIABLE listed OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE list_failed)
  if(list_failed)
    message(FATAL_ERROR "the art generator could not list its files")
  endif()
  string(REPLACE "\n" ";" RILO_ART_FILES "${listed}")
  set(skin_copies)
  foreach(f IN LISTS RILO_ART_FILES)
    if(f MATCHES "^${RILO_ART_DIR}/skins/(.*)$")
      list(APPEND skin_copies ${RILO_CLIENT_DIR}/skins/${CMAKE_MATCH_1})
    endif()
  endforeach()
  add_custom_command(OUTPUT ${RILO_ART_FILES} ${skin_copies}
    COMMAND ${RILO_PYTHON3} ${RILO_ARTGEN} ${RILO_ART_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${RILO_ART_DIR}/skins ${RILO_CLIENT_DIR}/skins
    DEPENDS ${RILO_ARTGEN_SOURCES}
    COMMENT "Making the client's pictures and sounds"
    VERBATIM)
  add_custom_target(rilo_art ALL DEPENDS ${RILO_ART_FILES} ${skin_copies})
endif()
