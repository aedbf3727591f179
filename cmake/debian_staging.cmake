# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack on its staging folder before it builds the .deb: what a Debian
# build adds to `cmake --install`. The program is stripped as dh_strip does it,
# also of the compiler's notes, and lintian is told which of its hints does not
# apply (as an override file, where lintian looks for one).
set(root "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
execute_process(
  COMMAND ${CPACK_MEMBACA_STRIP} --remove-section=.comment --remove-section=.note --strip-unneeded
          "${root}/bin/membaca"
  COMMAND_ERROR_IS_FATAL ANY)

set(overrides "${root}/share/lintian/overrides")
file(MAKE_DIRECTORY "${overrides}")
file(CHMOD "${root}/share/lintian" "${overrides}" PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(COPY_FILE "${CPACK_MEMBACA_SOURCE_DIR}/packaging/lintian-overrides" "${overrides}/membaca")
file(CHMOD "${overrides}/membaca" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
