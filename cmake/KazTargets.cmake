# kaz_library(NAME DIRS dir... [EXPOSE dir...] LINK target... [DEFINES definition...])
# A library made of every .cpp under the given folders. A layer whose folders hold no source yet becomes
# an interface library, so the layers above link the same way whatever has been written so far.
#
# Includes name a folder and a header ("World/Actor.h"). Each library has an include root of its own in
# the build tree that holds only its EXPOSE folders (links to the source folders, under their names), so
# what links NAME sees NAME's folders and those of the libraries NAME links, and nothing above: an
# include that points up finds no file and fails to build. No library puts a source folder that holds
# other layers (the repository, Engine/, Source/KAZ/) on the include path.
#
# Classes register themselves (class lookup, asset paths) from static registrars, which a static archive
# would drop when nothing names their object file. Libraries are therefore shared, or, with
# KAZ_STATIC_LIBRARIES, static archives that every program takes whole: NAME is then an interface target
# over the archive NAME_archive, so what links NAME links the same way in both builds. In one static
# program, calls cross the layers directly and thread-local data needs no lookup. Shared libraries are
# linked with no symbol left undefined, so a call that points up fails to link as well.
function(kaz_library NAME)
    cmake_parse_arguments(ARG "" "" "DIRS;EXPOSE;LINK;DEFINES" ${ARGN})
    if(ARG_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "kaz_library(${NAME}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
    endif()
    set(SOURCES "")
    foreach(DIR IN LISTS ARG_DIRS)
        file(GLOB_RECURSE FOUND CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${DIR}/*.cpp)
        list(APPEND SOURCES ${FOUND})
    endforeach()
    set(ROOT ${CMAKE_BINARY_DIR}/include/${NAME})
    file(REMOVE_RECURSE ${ROOT})
    file(MAKE_DIRECTORY ${ROOT})
    foreach(DIR IN LISTS ARG_EXPOSE)
        get_filename_component(FOLDER ${DIR} NAME)
        file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${DIR} ${ROOT}/${FOLDER} SYMBOLIC)
    endforeach()
    set(INCLUDES ${ROOT})
    if(SOURCES AND KAZ_STATIC_LIBRARIES)
        add_library(${NAME}_archive STATIC ${SOURCES})
        target_include_directories(${NAME}_archive PUBLIC ${INCLUDES})
        target_link_libraries(${NAME}_archive PUBLIC ${ARG_LINK})
        target_compile_definitions(${NAME}_archive PUBLIC ${ARG_DEFINES})
        add_library(${NAME} INTERFACE)
        target_link_libraries(${NAME} INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${NAME}_archive>")
    elseif(SOURCES)
        add_library(${NAME} SHARED ${SOURCES})
        target_link_options(${NAME} PRIVATE LINKER:--no-undefined)
        target_include_directories(${NAME} PUBLIC ${INCLUDES})
        target_link_libraries(${NAME} PUBLIC ${ARG_LINK})
        target_compile_definitions(${NAME} PUBLIC ${ARG_DEFINES})
        # The programs need it where they are installed.
        install(TARGETS ${NAME} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
    else()
        add_library(${NAME} INTERFACE)
        target_include_directories(${NAME} INTERFACE ${INCLUDES})
        target_link_libraries(${NAME} INTERFACE ${ARG_LINK})
        target_compile_definitions(${NAME} INTERFACE ${ARG_DEFINES})
    endif()
endfunction()

# kaz_test_suite(NAME DIRS dir... LINK target... LABELS label... [BEACON_GROUP_FILTER pattern])
# One GoogleTest program from every .cpp under the given test folders; each case becomes a CTest test.
# Cases matching BEACON_GROUP_FILTER (a gtest filter) listen on or send to the LAN beacon group; they
# share the resource lock "beacon_group", so no two of them hear each other's beacons. Cases matching
# SERIAL_FILTER play in real time across processes (whole matches over UDP); they run alone, with the
# label "lan" instead of "quick", so the load of other tests cannot stretch their timeouts.
function(kaz_test_suite NAME)
    cmake_parse_arguments(ARG "" "BEACON_GROUP_FILTER;SERIAL_FILTER" "DIRS;LINK;LABELS" ${ARGN})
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
    # Test discovery flattens list-valued properties (LABELS "a;b" would become the label "a" and a
    # stray property name), so the labels and the locks are set by a file that ctest reads after the
    # discovered tests.
    set(PROPERTIES_FILE ${CMAKE_CURRENT_BINARY_DIR}/${NAME}_properties.cmake)
    set(PROPERTIES_SCRIPT "")
    set(EXCLUDED "")
    if(ARG_BEACON_GROUP_FILTER)
        list(APPEND EXCLUDED ${ARG_BEACON_GROUP_FILTER})
        gtest_discover_tests(${NAME}
            WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
            TEST_FILTER "${ARG_BEACON_GROUP_FILTER}"
            TEST_LIST ${NAME}_BEACON_GROUP_TESTS
            DISCOVERY_TIMEOUT 60)
        string(APPEND PROPERTIES_SCRIPT
            "if(${NAME}_BEACON_GROUP_TESTS)\n"
            "  set_tests_properties(\${${NAME}_BEACON_GROUP_TESTS} PROPERTIES LABELS \"${ARG_LABELS}\" RESOURCE_LOCK beacon_group)\n"
            "endif()\n")
    endif()
    if(ARG_SERIAL_FILTER)
        list(APPEND EXCLUDED ${ARG_SERIAL_FILTER})
        gtest_discover_tests(${NAME}
            WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
            TEST_FILTER "${ARG_SERIAL_FILTER}"
            TEST_LIST ${NAME}_SERIAL_TESTS
            DISCOVERY_TIMEOUT 60)
        string(APPEND PROPERTIES_SCRIPT
            "if(${NAME}_SERIAL_TESTS)\n"
            "  set_tests_properties(\${${NAME}_SERIAL_TESTS} PROPERTIES LABELS lan RUN_SERIAL TRUE)\n"
            "endif()\n")
    endif()
    if(EXCLUDED)
        string(REPLACE ";" ":" EXCLUDED "${EXCLUDED}")
        set(OTHERS_FILTER "-${EXCLUDED}")
    else()
        set(OTHERS_FILTER "*")
    endif()
    gtest_discover_tests(${NAME}
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
        TEST_FILTER "${OTHERS_FILTER}"
        TEST_LIST ${NAME}_TESTS
        DISCOVERY_TIMEOUT 60)
    string(APPEND PROPERTIES_SCRIPT
        "if(${NAME}_TESTS)\n"
        "  set_tests_properties(\${${NAME}_TESTS} PROPERTIES LABELS \"${ARG_LABELS}\")\n"
        "endif()\n")
    file(WRITE ${PROPERTIES_FILE} "${PROPERTIES_SCRIPT}")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${PROPERTIES_FILE})
endfunction()

# kaz_use_fast_allocator(TARGET)
# Programs that play matches take their memory from mimalloc, which is quicker than the system's
# allocator for many small objects and can back the heap with large pages (see
# Engine/Runtime/ProcessMemory.h). Sanitizer builds keep the system's allocator, which they replace.
function(kaz_use_fast_allocator TARGET)
    if(KAZ_USE_MIMALLOC)
        target_link_libraries(${TARGET} PRIVATE mimalloc)
        target_compile_definitions(${TARGET} PRIVATE KAZ_USE_MIMALLOC=1)
    endif()
endfunction()
