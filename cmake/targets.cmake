# Every source below FOLDER, so that adding a file needs no edit of a list.
function(zelmina_sources result folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

set(ZELMINA_CORE_HEADERS
    <algorithm> <array> <functional> <map> <memory> <optional> <set> <span> <unordered_map> <variant> <vector>
    <QDateTime> <QDir> <QHash> <QSet> <QString> <QStringList>)

# A target that only holds precompiled headers, for others to take with zelmina_precompiled().
function(zelmina_precompile name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "HEADERS;LINK;OPTIONS")
    add_library(${name} OBJECT ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
    target_link_libraries(${name} PUBLIC Qt6::Core ${arg_LINK})
    target_compile_options(${name} PUBLIC ${arg_OPTIONS})
    target_precompile_headers(${name} PRIVATE ${ZELMINA_CORE_HEADERS} ${arg_HEADERS})
endfunction()

function(zelmina_precompiled target headers)
    target_link_libraries(${target} PRIVATE ${headers})
    target_precompile_headers(${target} REUSE_FROM ${headers})
endfunction()
