pkg_check_modules(sqlite REQUIRED IMPORTED_TARGET GLOBAL sqlite3)
target_link_libraries(zelmina_output PRIVATE PkgConfig::sqlite)
