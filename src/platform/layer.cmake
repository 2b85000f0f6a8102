pkg_check_modules(minizip REQUIRED IMPORTED_TARGET GLOBAL minizip)
target_link_libraries(zelmina_platform PRIVATE PkgConfig::minizip)
