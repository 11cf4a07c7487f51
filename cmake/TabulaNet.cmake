# The recording stand-in for the local-network service, shared by the tests, the benchmarks and
# the fuzzer: every nearby:: call is recorded, queries answer from settable values.
if(NOT TARGET tabula_fake_nearby)
  add_library(tabula_fake_nearby STATIC ${PROJECT_SOURCE_DIR}/tests/net/FakeNearby.cpp)
  target_include_directories(tabula_fake_nearby PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(tabula_fake_nearby PUBLIC tabula_platform)
endif()
