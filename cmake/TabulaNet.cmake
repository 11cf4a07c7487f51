# The room protocol as a small library of its own, so that its tests, benchmarks and fuzzer build
# without the rest of the game. The nearby:: functions that the protocol sends through come from
# whoever links it: the desktop service, the JNI build or a test's recording stand-in.
set(TABULA_ROOM_SOURCES
  ${PROJECT_SOURCE_DIR}/game/NearbyVar.cpp
  ${PROJECT_SOURCE_DIR}/game/CustomVarRoom.cpp)

if(NOT TARGET tabula_room)
  add_library(tabula_room STATIC ${TABULA_ROOM_SOURCES})
  target_include_directories(tabula_room PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/game)
  target_link_libraries(tabula_room PUBLIC tabula_engine)

  # The recording stand-in for the service, shared by the tests, the benchmarks and the fuzzer.
  add_library(tabula_fake_nearby STATIC ${PROJECT_SOURCE_DIR}/tests/net/FakeNearby.cpp)
  target_include_directories(tabula_fake_nearby PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/game)
endif()
