pkg_check_modules(sodium REQUIRED IMPORTED_TARGET GLOBAL libsodium)
target_link_libraries(zelmina_app PRIVATE PkgConfig::sodium)
