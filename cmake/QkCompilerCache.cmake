# Compiles through ccache when it is installed. Paths are made relative to the source tree so
# that clones of the repository in other folders share cached objects.
find_program(QK_CCACHE ccache)
if(QK_CCACHE)
  get_filename_component(qk_source_root "${CMAKE_CURRENT_LIST_DIR}/.." REALPATH)
  set(qk_launcher env CCACHE_BASEDIR=${qk_source_root} CCACHE_NOHASHDIR=true ${QK_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${qk_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${qk_launcher})
endif()
