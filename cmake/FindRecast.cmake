# Finds Recast, Detour and DetourCrowd as Debian's librecast-dev installs them (headers in
# <include>/recastnavigation, no CMake package) and defines Recast::Recast, Recast::Detour and
# Recast::DetourCrowd.
find_path(Recast_INCLUDE_DIR NAMES Recast.h PATH_SUFFIXES recastnavigation)
find_library(Recast_Recast_LIBRARY NAMES Recast)
find_library(Recast_Detour_LIBRARY NAMES Detour)
find_library(Recast_DetourCrowd_LIBRARY NAMES DetourCrowd)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Recast
  REQUIRED_VARS Recast_INCLUDE_DIR Recast_Recast_LIBRARY Recast_Detour_LIBRARY Recast_DetourCrowd_LIBRARY)

if(Recast_FOUND)
  foreach(part Recast Detour DetourCrowd)
    if(NOT TARGET Recast::${part})
      add_library(Recast::${part} UNKNOWN IMPORTED)
      # SYSTEM: our warning flags do not apply to the library's headers.
      set_target_properties(Recast::${part} PROPERTIES
        IMPORTED_LOCATION "${Recast_${part}_LIBRARY}"
        INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${Recast_INCLUDE_DIR}"
        INTERFACE_INCLUDE_DIRECTORIES "${Recast_INCLUDE_DIR}")
    endif()
  endforeach()
  set_property(TARGET Recast::DetourCrowd APPEND PROPERTY INTERFACE_LINK_LIBRARIES Recast::Detour)
endif()
mark_as_advanced(Recast_INCLUDE_DIR Recast_Recast_LIBRARY Recast_Detour_LIBRARY Recast_DetourCrowd_LIBRARY)
