# Recast/Detour have no pkg-config file in Debian: their headers and libraries are looked up and
# wrapped as imported targets.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)

add_library(RecastNavigation::Recast UNKNOWN IMPORTED)
set_target_properties(RecastNavigation::Recast PROPERTIES IMPORTED_LOCATION "${RECAST_LIB}"
  INTERFACE_INCLUDE_DIRECTORIES "${RECAST_INCLUDE_DIR}")
add_library(RecastNavigation::Detour UNKNOWN IMPORTED)
set_target_properties(RecastNavigation::Detour PROPERTIES IMPORTED_LOCATION "${DETOUR_LIB}"
  INTERFACE_INCLUDE_DIRECTORIES "${RECAST_INCLUDE_DIR}")
add_library(RecastNavigation::DetourCrowd UNKNOWN IMPORTED)
set_target_properties(RecastNavigation::DetourCrowd PROPERTIES IMPORTED_LOCATION "${DETOUR_CROWD_LIB}"
  INTERFACE_INCLUDE_DIRECTORIES "${RECAST_INCLUDE_DIR}"
  INTERFACE_LINK_LIBRARIES "RecastNavigation::Detour;RecastNavigation::Recast")
