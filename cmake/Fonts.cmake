# The game's fonts come from Debian font packages and are copied into the asset overlay of
# the build folder at build time (no font file is kept in the repository): the default font
# and one font per language that needs its own glyphs. `tallmoor_fonts` makes the copies; the
# host, every test program and every benchmark depend on it, so a fresh checkout gets them
# from `make run` and `make test`.

set(TALLMOOR_FONT_DIR ${TALLMOOR_ASSET_OVERLAY_DIR}/Assets/ResourcesBundle/Fonts)

# tallmoor_font_source(<var> <file> <package> <folders...>): the packaged font file, or a
# configure error that names the package to install.
function(tallmoor_font_source var file package)
  find_file(${var} ${file} PATHS ${ARGN} NO_DEFAULT_PATH)
  if(NOT ${var})
    message(FATAL_ERROR "Font ${file} not found (looked in ${ARGN}): install the Debian package "
                        "${package}, for example with scripts/install-deps, then configure again.")
  endif()
endfunction()

tallmoor_font_source(TALLMOOR_FONT_DEJAVU DejaVuSans.ttf fonts-dejavu-core
  /usr/share/fonts/truetype/dejavu /usr/share/fonts/dejavu)
# A collection; the font loader reads its first face (WenQuanYi Micro Hei).
tallmoor_font_source(TALLMOOR_FONT_WQY wqy-microhei.ttc fonts-wqy-microhei
  /usr/share/fonts/truetype/wqy /usr/share/fonts/wqy-microhei)
# The default font has neither Devanagari nor Thai.
tallmoor_font_source(TALLMOOR_FONT_DEVANAGARI Lohit-Devanagari.ttf fonts-lohit-deva
  /usr/share/fonts/truetype/lohit-devanagari)
tallmoor_font_source(TALLMOOR_FONT_THAI Garuda.ttf fonts-tlwg-garuda-ttf
  /usr/share/fonts/truetype/tlwg)

set(font_copies)
# tallmoor_copy_font(<source> <asset file name>)
function(tallmoor_copy_font source name)
  set(target_file ${TALLMOOR_FONT_DIR}/${name})
  # touch: a copy of an older package file must still be newer than its source for Ninja.
  add_custom_command(OUTPUT ${target_file}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TALLMOOR_FONT_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${target_file}
    COMMAND ${CMAKE_COMMAND} -E touch ${target_file}
    DEPENDS ${source}
    COMMENT "Font ${name}"
    VERBATIM)
  set(font_copies ${font_copies} ${target_file} PARENT_SCOPE)
endfunction()

tallmoor_copy_font(${TALLMOOR_FONT_DEJAVU} CurrentFont.ttf)
foreach(language ChineseSimplified ChineseTraditional Japanese Korean)
  tallmoor_copy_font(${TALLMOOR_FONT_WQY} ${language}.ttf)
endforeach()
tallmoor_copy_font(${TALLMOOR_FONT_DEVANAGARI} Hindi.ttf)
tallmoor_copy_font(${TALLMOOR_FONT_THAI} Thai.ttf)

add_custom_target(tallmoor_fonts ALL DEPENDS ${font_copies})
set_property(GLOBAL APPEND PROPERTY TALLMOOR_ASSET_OVERLAY_TARGETS tallmoor_fonts)
