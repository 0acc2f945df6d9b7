# The asset overlay: a folder in the build folder that holds the assets the build copies or
# generates (the fonts from their packages), laid out like assets/ of the checkout. The asset
# database reads it after the checkout's assets/, so a file in it is found under the same
# asset path. The build writes nothing into the checkout: cleaning one build folder never
# takes away what another build folder's programs read.

set(TALLMOOR_ASSET_OVERLAY_DIR ${PROJECT_BINARY_DIR}/assets)

# Targets that fill the overlay (tallmoor_fonts) add themselves here.
set_property(GLOBAL PROPERTY TALLMOOR_ASSET_OVERLAY_TARGETS)

# tallmoor_uses_asset_overlay(<targets...>): the programs that read the overlay get its path
# as TALLMOOR_ASSET_OVERLAY_DIR and are built after what fills it.
function(tallmoor_uses_asset_overlay)
  get_property(fillers GLOBAL PROPERTY TALLMOOR_ASSET_OVERLAY_TARGETS)
  foreach(target ${ARGN})
    get_target_property(type ${target} TYPE)
    if(type MATCHES "EXECUTABLE|LIBRARY" AND NOT type STREQUAL "INTERFACE_LIBRARY")
      target_compile_definitions(${target} PRIVATE TALLMOOR_ASSET_OVERLAY_DIR="${TALLMOOR_ASSET_OVERLAY_DIR}")
      if(fillers)
        add_dependencies(${target} ${fillers})
      endif()
    endif()
  endforeach()
endfunction()
