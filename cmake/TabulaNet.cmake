# The room protocol and the desktop LAN service as small libraries of their own, so that their
# tests, benchmarks and fuzzer build without the rest of the game. The nearby:: functions that
# the protocol sends through come from whoever links it: the desktop service, the JNI build or
# a test's recording stand-in.
set(TABULA_ROOM_SOURCES
  ${PROJECT_SOURCE_DIR}/game/NearbyVar.cpp
  ${PROJECT_SOURCE_DIR}/game/CustomVarRoom.cpp)
set(TABULA_LAN_SOURCES
  ${PROJECT_SOURCE_DIR}/game/jni/desktop/LanFrame.cpp
  ${PROJECT_SOURCE_DIR}/game/jni/desktop/LanDiscovery.cpp
  ${PROJECT_SOURCE_DIR}/game/jni/desktop/LanSocket.cpp
  ${PROJECT_SOURCE_DIR}/game/jni/desktop/LanService.cpp)

if(NOT TARGET tabula_room)
  add_library(tabula_room STATIC ${TABULA_ROOM_SOURCES})
  target_include_directories(tabula_room PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/game)
  target_link_libraries(tabula_room PUBLIC tabula_engine)

  add_library(tabula_lan STATIC ${TABULA_LAN_SOURCES})
  target_include_directories(tabula_lan PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/game)
  target_link_libraries(tabula_lan PUBLIC tabula_engine Threads::Threads)

  # The recording stand-in for the service, shared by the tests, the benchmarks and the fuzzer.
  add_library(tabula_fake_nearby STATIC ${PROJECT_SOURCE_DIR}/tests/net/FakeNearby.cpp)
  target_include_directories(tabula_fake_nearby PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/game)
endif()
