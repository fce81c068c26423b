# kaz_library(NAME DIRS dir... INCLUDE dir... LINK target...)
# A library made of every .cpp under the given folders. A layer whose folders hold no source yet becomes
# an interface library, so the layers above link the same way whatever has been written so far.
# Libraries are shared: classes register themselves (class lookup, asset paths) from static registrars,
# which a static archive would drop when nothing names their object file.
function(kaz_library NAME)
    cmake_parse_arguments(ARG "" "" "DIRS;INCLUDE;LINK" ${ARGN})
    set(SOURCES "")
    foreach(DIR IN LISTS ARG_DIRS)
        file(GLOB_RECURSE FOUND CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${DIR}/*.cpp)
        list(APPEND SOURCES ${FOUND})
    endforeach()
    set(INCLUDES "")
    foreach(DIR IN LISTS ARG_INCLUDE)
        list(APPEND INCLUDES ${CMAKE_SOURCE_DIR}/${DIR})
    endforeach()
    if(SOURCES)
        add_library(${NAME} SHARED ${SOURCES})
        target_include_directories(${NAME} PUBLIC ${INCLUDES})
        target_link_libraries(${NAME} PUBLIC ${ARG_LINK})
    else()
        add_library(${NAME} INTERFACE)
        target_include_directories(${NAME} INTERFACE ${INCLUDES})
        target_link_libraries(${NAME} INTERFACE ${ARG_LINK})
    endif()
endfunction()

# kaz_test_suite(NAME DIRS dir... LINK target... LABELS label...)
# One GoogleTest program from every .cpp under the given test folders; each case becomes a CTest test.
function(kaz_test_suite NAME)
    cmake_parse_arguments(ARG "" "" "DIRS;LINK;LABELS" ${ARGN})
    set(SOURCES "")
    foreach(DIR IN LISTS ARG_DIRS)
        file(GLOB_RECURSE FOUND CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${DIR}/*.cpp)
        list(APPEND SOURCES ${FOUND})
    endforeach()
    if(NOT SOURCES)
        return()
    endif()
    add_executable(${NAME} ${SOURCES})
    target_include_directories(${NAME} PRIVATE ${CMAKE_SOURCE_DIR}/Tests)
    target_link_libraries(${NAME} PRIVATE ${ARG_LINK} GTest::gtest GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${NAME}
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
        PROPERTIES LABELS "${ARG_LABELS}"
        DISCOVERY_TIMEOUT 60)
endfunction()
