# Install rules of Pelvarin: the shared library, its public headers under include/pelvarin, and a CMake
# package (find_package(Pelvarin) gives Pelvarin::pelvarin). Everything is in the component "pelvarin".
include(GNUInstallDirs)

file(GLOB PELVARIN_PUBLIC_HEADERS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.h)

install(TARGETS pelvarin
  EXPORT PelvarinTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT pelvarin NAMELINK_COMPONENT pelvarin
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT pelvarin)
install(FILES ${PELVARIN_PUBLIC_HEADERS}
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/pelvarin COMPONENT pelvarin)
install(EXPORT PelvarinTargets
  NAMESPACE Pelvarin::
  FILE PelvarinConfig.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Pelvarin COMPONENT pelvarin)
