# Building tests that run against an embedded JVM. Other test areas include this file:
#
#   include(${PROJECT_SOURCE_DIR}/tests/jvm/JvmTest.cmake)
#   tabula_java_classes(my_java SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/java
#     OUTPUT_DIR ${CMAKE_CURRENT_BINARY_DIR}/classes
#     CLASSPATH ${TABULA_JVM_TEST_CLASSES} DEPENDS tabula_jvm_test_classes)
#   tabula_jvm_test(my_tests SOURCES MyTest.cpp
#     CLASSPATH ${TABULA_JVM_TEST_CLASSES} ${CMAKE_CURRENT_BINARY_DIR}/classes
#     JAVA_TARGETS tabula_jvm_test_classes my_java)
#
# TABULA_JVM_TEST_CLASSES holds tabula.test.Recorder (tests/jvm/Recorder.h is its native side)
# and the service stand-ins. Skip the area when TABULA_WITH_JNI is off or TABULA_SANITIZE has
# "thread": the JVM and ThreadSanitizer do not mix.
include_guard(GLOBAL)

set(TABULA_JVM_TEST_DIR ${CMAKE_CURRENT_LIST_DIR})
get_filename_component(TABULA_LIBJVM_DIR "${JAVA_JVM_LIBRARY}" DIRECTORY)

# tabula_java_classes(<target> SOURCE_DIR <dir> OUTPUT_DIR <dir> [CLASSPATH <dirs>...] [DEPENDS <targets>...])
# Compiles every .java file under SOURCE_DIR with javac into OUTPUT_DIR.
function(tabula_java_classes name)
  cmake_parse_arguments(J "" "SOURCE_DIR;OUTPUT_DIR" "CLASSPATH;DEPENDS" ${ARGN})
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${J_SOURCE_DIR}/*.java)
  set(_cp_args)
  if(J_CLASSPATH)
    list(JOIN J_CLASSPATH ":" _cp)
    set(_cp_args -cp ${_cp})
  endif()
  set(_stamp ${J_OUTPUT_DIR}.stamp)
  add_custom_command(OUTPUT ${_stamp}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${J_OUTPUT_DIR}
    COMMAND ${Java_JAVAC_EXECUTABLE} -encoding UTF-8 -Xlint:all -d ${J_OUTPUT_DIR} ${_cp_args} ${_srcs}
    COMMAND ${CMAKE_COMMAND} -E touch ${_stamp}
    DEPENDS ${_srcs}
    COMMENT "javac ${name}"
    VERBATIM)
  add_custom_target(${name} DEPENDS ${_stamp})
  if(J_DEPENDS)
    add_dependencies(${name} ${J_DEPENDS})
  endif()
endfunction()

# tabula_jvm_test(<target> SOURCES <cpp>... CLASSPATH <dirs>... [JAVA_TARGETS <targets>...])
# A GoogleTest executable with the JVM fixture, the game's JNI build, and a VM class path of
# CLASSPATH. The natives it exports can be bound with jvmtest::bindExportedNatives.
function(tabula_jvm_test target)
  cmake_parse_arguments(T "" "" "SOURCES;CLASSPATH;JAVA_TARGETS" ${ARGN})
  list(JOIN T_CLASSPATH ":" _cp)
  set(_cp_source ${CMAKE_CURRENT_BINARY_DIR}/${target}_classpath.cpp)
  file(CONFIGURE OUTPUT ${_cp_source}
    CONTENT "namespace jvmtest { const char* classPath() { return \"${_cp}\"; } }\n")
  add_executable(${target} ${T_SOURCES} ${_cp_source})
  target_link_libraries(${target} PRIVATE tabula_jvm_fixture)
  tabula_link_game(${target} jvm)
  target_link_libraries(${target} PRIVATE GTest::gtest_main ${CMAKE_DL_LIBS})
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON BUILD_RPATH "${TABULA_LIBJVM_DIR}")
  if(T_JAVA_TARGETS)
    add_dependencies(${target} ${T_JAVA_TARGETS})
  endif()
  gtest_discover_tests(${target}
    PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:handle_segv=0")
endfunction()

if(NOT TARGET tabula_jvm_fixture)
  add_library(tabula_jvm_fixture STATIC ${TABULA_JVM_TEST_DIR}/JvmFixture.cpp)
  target_include_directories(tabula_jvm_fixture PUBLIC ${JNI_INCLUDE_DIRS})
  target_link_libraries(tabula_jvm_fixture PUBLIC tabula_platform_jvm GTest::gtest ${JNI_LIBRARIES} ${CMAKE_DL_LIBS})
  # The service stand-ins and the recorder every JVM test can put on its class path.
  set(TABULA_JVM_TEST_CLASSES ${CMAKE_BINARY_DIR}/tests/jvm/classes CACHE INTERNAL "")
  tabula_java_classes(tabula_jvm_test_classes
    SOURCE_DIR ${TABULA_JVM_TEST_DIR}/java OUTPUT_DIR ${TABULA_JVM_TEST_CLASSES})
endif()
