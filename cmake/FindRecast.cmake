# Recast/Detour from Debian's librecast-dev, which ships neither CMake config nor pkg-config files.
# Defines Recast::Recast, Recast::Detour, Recast::DetourCrowd and Recast::DetourTileCache.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation)
set(_recast_libs Recast Detour DetourCrowd DetourTileCache)
set(_recast_vars RECAST_INCLUDE_DIR)
foreach(lib ${_recast_libs})
  string(TOUPPER ${lib} upper)
  find_library(RECAST_${upper}_LIBRARY ${lib})
  list(APPEND _recast_vars RECAST_${upper}_LIBRARY)
endforeach()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Recast REQUIRED_VARS ${_recast_vars})

if(Recast_FOUND)
  foreach(lib ${_recast_libs})
    string(TOUPPER ${lib} upper)
    if(NOT TARGET Recast::${lib})
      add_library(Recast::${lib} UNKNOWN IMPORTED)
      set_target_properties(Recast::${lib} PROPERTIES
        IMPORTED_LOCATION "${RECAST_${upper}_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${RECAST_INCLUDE_DIR}")
    endif()
  endforeach()
  # The crowd and the tile cache are built on Detour, and Detour's meshes come from Recast.
  set_property(TARGET Recast::DetourCrowd APPEND PROPERTY INTERFACE_LINK_LIBRARIES Recast::Detour)
  set_property(TARGET Recast::DetourTileCache APPEND PROPERTY INTERFACE_LINK_LIBRARIES Recast::Detour)
endif()
mark_as_advanced(${_recast_vars})
