# The locale the formatting tests switch the process to (they check that numbers are written
# the same in any locale), compiled into the build folder with localedef from the i18n
# sources of the Debian package `locales`; the tests find it through LOCPATH. Nothing is
# installed into the system.

find_program(TALLMOOR_LOCALEDEF localedef)
find_file(TALLMOOR_LOCALE_SOURCE de_DE PATHS /usr/share/i18n/locales NO_DEFAULT_PATH)
if(NOT TALLMOOR_LOCALEDEF OR NOT TALLMOOR_LOCALE_SOURCE)
  message(FATAL_ERROR "localedef or the locale source de_DE not found: install the Debian package "
                      "locales, for example with scripts/install-deps, then configure again.")
endif()

set(TALLMOOR_TEST_LOCPATH ${PROJECT_BINARY_DIR}/locale)
set(test_locale ${TALLMOOR_TEST_LOCPATH}/de_DE.UTF-8)
add_custom_command(OUTPUT ${test_locale}/LC_CTYPE
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TALLMOOR_TEST_LOCPATH}
  COMMAND ${TALLMOOR_LOCALEDEF} --quiet -i de_DE -f UTF-8 ${test_locale}
  DEPENDS ${TALLMOOR_LOCALE_SOURCE}
  COMMENT "Locale de_DE.UTF-8 for the tests"
  VERBATIM)
add_custom_target(tallmoor_test_locale DEPENDS ${test_locale}/LC_CTYPE)
