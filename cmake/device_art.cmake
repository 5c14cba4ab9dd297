# The device art: art/device.svg rendered by librsvg at 512 x 512, then packed
# into the texture dictionary players install, art/jukelo_iii.txd in the
# build folder (not models/: the Windows harness lays its game folder out in
# the build folder and writes a stand-in of its own there). `packer` is the
# command (a list) that takes "pack IN OUT"; `packer_target` the target that
# builds it. A rebuild packs over the file it packed before (--force).
find_program(JK_RSVG_CONVERT rsvg-convert REQUIRED)
set(JK_DEVICE_SVG ${CMAKE_SOURCE_DIR}/art/device.svg)
set(JK_DEVICE_PNG ${CMAKE_BINARY_DIR}/art/device.png)
set(JK_DEVICE_TXD ${CMAKE_BINARY_DIR}/art/jukelo_iii.txd)

function(jk_add_device_art packer packer_target)
  add_custom_command(OUTPUT ${JK_DEVICE_PNG}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/art
    COMMAND ${JK_RSVG_CONVERT} --width 512 --height 512 --output ${JK_DEVICE_PNG} ${JK_DEVICE_SVG}
    DEPENDS ${JK_DEVICE_SVG}
    COMMENT "Rendering the device art")
  add_custom_command(OUTPUT ${JK_DEVICE_TXD}
    COMMAND ${packer} pack ${JK_DEVICE_PNG} ${JK_DEVICE_TXD} --name jk_2001 --force
    DEPENDS ${JK_DEVICE_PNG} ${packer_target}
    COMMENT "Packing the device art into art/jukelo_iii.txd")
  add_custom_target(device_art ALL DEPENDS ${JK_DEVICE_TXD})
endfunction()
