# Installs the build into a fresh prefix and starts the installed program there with a fresh home
# folder: it must come up and go down cleanly and create its database from the installed template.
# cmake -DBUILD=<build folder> -DPREFIX=<fresh prefix> -P installed_program_starts.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
include(GNUInstallDirs)
set(app ${PREFIX}/${CMAKE_INSTALL_LIBDIR}/zonvale)
foreach(f ${PREFIX}/${CMAKE_INSTALL_BINDIR}/zonvale ${app}/zonvale ${app}/ZONVALE.ZVMDB ${app}/H_dataI.gsf2
          ${app}/H_dataD.gsf2 ${app}/H_dataB.gsf2 ${app}/H_dataAurelM.gsf2 "${app}/SONGS/Demo Karaoke.kar"
          ${PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/zonvale.desktop
          ${PREFIX}/${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps/zonvale.svg)
  if(NOT EXISTS "${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
set(home ${PREFIX}/home)
file(MAKE_DIRECTORY ${home})
execute_process(COMMAND ${CMAKE_COMMAND} -E env HOME=${home} --unset=XDG_CONFIG_HOME --unset=XDG_DATA_HOME
                        QT_QPA_PLATFORM=offscreen ZONVALE_REPORT_SHOWN=1 ZONVALE_EXIT_AFTER_MS=300
                        ${PREFIX}/${CMAKE_INSTALL_BINDIR}/zonvale
                WORKING_DIRECTORY ${home} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 0 OR NOT out MATCHES "shown")
  message(FATAL_ERROR "the installed program did not start and end cleanly (${rc}):\n${out}\n${err}")
endif()
if(NOT EXISTS "${home}/Documents/Zonvale Gold/Database/ZONVALE.ZVMDB")
  message(FATAL_ERROR "the installed program made no database from its installed template")
endif()
file(REMOVE_RECURSE ${PREFIX})
