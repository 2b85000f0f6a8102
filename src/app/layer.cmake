# libsodium is found by the platform layer.
target_link_libraries(zelmina_app PRIVATE PkgConfig::sodium)
