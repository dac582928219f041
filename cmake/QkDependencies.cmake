# Every library the engine calls, found once. Installed by scripts/setup-deps.sh.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)

pkg_check_modules(QKDEP_SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(QKDEP_GL REQUIRED IMPORTED_TARGET gl egl)
pkg_check_modules(QKDEP_FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(QKDEP_JPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(QKDEP_VORBIS REQUIRED IMPORTED_TARGET vorbisidec)
pkg_check_modules(QKDEP_PCRE REQUIRED IMPORTED_TARGET libpcre)
pkg_check_modules(QKDEP_JSONC REQUIRED IMPORTED_TARGET json-c)
pkg_check_modules(QKDEP_ZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(QKDEP_UTF8PROC REQUIRED IMPORTED_TARGET libutf8proc)
pkg_check_modules(QKDEP_BOX2D REQUIRED IMPORTED_TARGET box2d)
pkg_check_modules(QKDEP_CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(QKDEP_MD REQUIRED IMPORTED_TARGET libmd)
# The dialogs beyond message boxes (text input, login, file choice); layers/os only.
pkg_check_modules(QKDEP_GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
find_library(QKDEP_GIF_LIB gif REQUIRED)

add_library(qk_engine_deps INTERFACE)
target_link_libraries(qk_engine_deps INTERFACE
  Threads::Threads ZLIB::ZLIB PNG::PNG ${QKDEP_GIF_LIB} ${CMAKE_DL_LIBS}
  PkgConfig::QKDEP_SDL2 PkgConfig::QKDEP_GL PkgConfig::QKDEP_FREETYPE PkgConfig::QKDEP_JPEG
  PkgConfig::QKDEP_VORBIS PkgConfig::QKDEP_PCRE PkgConfig::QKDEP_JSONC PkgConfig::QKDEP_ZIP
  PkgConfig::QKDEP_UTF8PROC PkgConfig::QKDEP_BOX2D PkgConfig::QKDEP_CURL PkgConfig::QKDEP_MD)
