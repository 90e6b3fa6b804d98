# Imported targets of the web build (emcc): the same names as cmake/Dependencies.cmake, over the
# static libraries scripts/web-deps builds from Debian source packages (MARVASK_WEB_DEPS names its
# prefix).
if(NOT MARVASK_WEB_DEPS OR NOT EXISTS "${MARVASK_WEB_DEPS}/.complete")
  message(FATAL_ERROR "MARVASK_WEB_DEPS must name the prefix scripts/web-deps prints")
endif()
set(_deps "${MARVASK_WEB_DEPS}")
# Standard headers the web build's library lacks (cmake/web-include).
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/cmake/web-include)
set(_lib "${_deps}/lib")

function(marvask_web_target name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(ARG_INCLUDES)
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}")
  endif()
  if(ARG_LIBS)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${ARG_LIBS}")
  endif()
endfunction()

find_package(Threads REQUIRED)
marvask_web_target(PkgConfig::SDL2 INCLUDES "${_deps}/include/SDL2" LIBS "${_lib}/libSDL2.a")
marvask_web_target(PkgConfig::SDL2_TTF INCLUDES "${_deps}/include/SDL2;${_deps}/include/freetype2"
                   LIBS "${_lib}/libSDL2_ttf.a;${_lib}/libfreetype.a;PkgConfig::SDL2")
marvask_web_target(PkgConfig::SDL2_MIXER)
# WebGL2 through emscripten's GLES3 headers (engine/render/gl picks them under __EMSCRIPTEN__).
marvask_web_target(PkgConfig::EPOXY)
marvask_web_target(PkgConfig::BULLET INCLUDES "${_deps}/include/bullet"
                   LIBS "${_lib}/libBulletDynamics.a;${_lib}/libBulletCollision.a;${_lib}/libLinearMath.a")
marvask_web_target(PkgConfig::VORBISFILE INCLUDES "${_deps}/include"
                   LIBS "${_lib}/libvorbisfile.a;${_lib}/libvorbis.a;${_lib}/libogg.a")
marvask_web_target(SQLite::SQLite3 INCLUDES "${_deps}/include" LIBS "${_lib}/libsqlite3.a")
marvask_web_target(nlohmann_json::nlohmann_json INCLUDES "${_deps}/include")
marvask_web_target(glm::glm INCLUDES "${_deps}/include")
marvask_web_target(CLI11::CLI11 INCLUDES "${_deps}/include")
marvask_web_target(marvask_gmp INCLUDES "${_deps}/include" LIBS "${_lib}/libgmpxx.a;${_lib}/libgmp.a")
marvask_web_target(marvask_stb INCLUDES "${_deps}/include/stb")
# Recast/Detour: the headers of the desktop's package (librecast-dev).
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/web-include)
file(CREATE_LINK /usr/include/recastnavigation ${CMAKE_BINARY_DIR}/web-include/recastnavigation SYMBOLIC)
marvask_web_target(marvask_recast INCLUDES "${CMAKE_BINARY_DIR}/web-include")
