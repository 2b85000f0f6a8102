pkg_check_modules(minizip REQUIRED IMPORTED_TARGET GLOBAL minizip)
target_link_libraries(zelmina_platform PRIVATE PkgConfig::minizip)

pkg_check_modules(curl REQUIRED IMPORTED_TARGET GLOBAL libcurl)
pkg_check_modules(pugixml REQUIRED IMPORTED_TARGET GLOBAL pugixml)
pkg_check_modules(sodium REQUIRED IMPORTED_TARGET GLOBAL libsodium)
target_link_libraries(zelmina_platform PRIVATE PkgConfig::curl PkgConfig::pugixml PkgConfig::sodium)

# LibreOffice's UNO interface: its headers are generated for the types that office/uno.h includes.
find_program(CPPUMAKER cppumaker PATHS /usr/lib/libreoffice/sdk/bin REQUIRED)
cmake_path(GET CPPUMAKER PARENT_PATH office_sdk_bin)
cmake_path(SET office NORMALIZE ${office_sdk_bin}/../..)
set(uno_header ${CMAKE_CURRENT_LIST_DIR}/office/uno.h)
set(uno_generated ${CMAKE_BINARY_DIR}/uno)
file(STRINGS ${uno_header} uno_types REGEX "^#include <com/")
list(TRANSFORM uno_types REPLACE "#include <(.*)\\.hpp>" "\\1")
list(TRANSFORM uno_types REPLACE "/" ".")
list(APPEND uno_types com.sun.star.container.XHierarchicalNameAccess com.sun.star.lang.XComponent
    com.sun.star.registry.XSimpleRegistry com.sun.star.uno.DeploymentException)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${uno_header})
if(NOT uno_types STREQUAL "${ZELMINA_UNO_TYPES}")
    file(MAKE_DIRECTORY ${uno_generated})
    execute_process(COMMAND ${CPPUMAKER} -Gc -O${uno_generated} "-T${uno_types}"
        ${office}program/types.rdb ${office}program/types/offapi.rdb COMMAND_ERROR_IS_FATAL ANY)
    set(ZELMINA_UNO_TYPES "${uno_types}" CACHE INTERNAL "The UNO types whose headers are generated")
endif()
find_path(UNO_INCLUDE cppuhelper/bootstrap.hxx PATHS ${office}sdk/include PATH_SUFFIXES libreoffice REQUIRED)
# The office's objects are proxies made at run time, without the type information that the sanitizer would check.
set_source_files_properties(platform/office/documents.cpp platform/office/sheet.cpp PROPERTIES COMPILE_OPTIONS
    "-isystem${uno_generated};-isystem${UNO_INCLUDE};-Wno-deprecated-declarations;-fno-sanitize=vptr")
foreach(library uno_cppu uno_cppuhelpergcc3 uno_sal)
    find_library(${library}_LIBRARY ${library} PATHS ${office}sdk/lib REQUIRED)
    # They find their private libraries only when they are loaded from where they really lie.
    file(REAL_PATH ${${library}_LIBRARY} real_library)
    target_link_libraries(zelmina_platform PRIVATE ${real_library})
endforeach()
