pkg_check_modules(minizip REQUIRED IMPORTED_TARGET GLOBAL minizip)
target_link_libraries(zelmina_platform PRIVATE PkgConfig::minizip)

pkg_check_modules(curl REQUIRED IMPORTED_TARGET GLOBAL libcurl)
pkg_check_modules(pugixml REQUIRED IMPORTED_TARGET GLOBAL pugixml)
target_link_libraries(zelmina_platform PRIVATE PkgConfig::curl PkgConfig::pugixml)
