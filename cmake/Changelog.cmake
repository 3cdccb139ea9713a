# SPDX-License-Identifier: GPL-3.0-or-later
# lumetra2_read_changelog(<file>) reads the changelog (Debian's format, newest
# version first), which is the one place a version and its date are written.
# It sets, in the caller's scope:
#   LUMETRA2_CHANGELOG_VERSION  the newest version ("0.4.0"), for project()
#   LUMETRA2_RELEASE_DATE       its date, YYYY-MM-DD
#   LUMETRA2_RELEASES           the metainfo's <release> elements, one per
#                               version, each with its date and its items
# and makes the build configure again when the file changes.
#
# An entry, as dpkg-parsechangelog reads it:
#   lumetra2 (0.4.0) unstable; urgency=medium
#   <blank>
#     * An item, which may go on
#       over several lines.
#   <blank>
#    -- Name <address>  Thu, 17 Dec 2026 12:00:00 +0000

function(lumetra2_xml_text text out)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(lumetra2_read_changelog file)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  file(READ ${file} text)
  # Lines become a CMake list, where a semicolon would split a line: the
  # changelog's own stand in as \x1f until the end.
  string(ASCII 31 semicolon)
  string(REPLACE ";" "${semicolon}" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)

  set(releases "")
  set(version "")
  set(newest "")
  set(newest_date "")
  set(items "")
  set(item "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^lumetra2 \\(([^)]+)\\) ")
      set(version ${CMAKE_MATCH_1})
      set(items "")
      set(item "")
    elseif(line MATCHES "^  \\* (.*)$")
      if(NOT item STREQUAL "")
        list(APPEND items "${item}")
      endif()
      set(item "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^    +(.*)$" AND NOT item STREQUAL "")
      string(APPEND item " ${CMAKE_MATCH_1}")
    elseif(line MATCHES "^ -- .*  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
      set(day ${CMAKE_MATCH_1})
      set(year ${CMAKE_MATCH_3})
      list(FIND months ${CMAKE_MATCH_2} month)
      if(month LESS 0 OR version STREQUAL "")
        message(FATAL_ERROR "${file}: cannot read the date line \"${line}\"")
      endif()
      math(EXPR month "${month} + 1")
      string(REGEX REPLACE "^([0-9])$" "0\\1" month ${month})
      string(REGEX REPLACE "^([0-9])$" "0\\1" day ${day})
      set(date "${year}-${month}-${day}")
      if(NOT item STREQUAL "")
        list(APPEND items "${item}")
      endif()
      string(APPEND releases "    <release version=\"${version}\" date=\"${date}\">\n"
                             "      <description>\n        <ul>\n")
      foreach(entry IN LISTS items)
        lumetra2_xml_text("${entry}" entry)
        string(APPEND releases "          <li>${entry}</li>\n")
      endforeach()
      string(APPEND releases "        </ul>\n      </description>\n    </release>\n")
      if(newest STREQUAL "")
        set(newest ${version})
        set(newest_date ${date})
      endif()
      set(version "")
      set(item "")
    endif()
  endforeach()
  if(newest STREQUAL "")
    message(FATAL_ERROR "${file}: no entry with a version and a date")
  endif()
  string(REGEX REPLACE "\n$" "" releases "${releases}")
  string(REPLACE "${semicolon}" ";" releases "${releases}")
  set(LUMETRA2_CHANGELOG_VERSION ${newest} PARENT_SCOPE)
  set(LUMETRA2_RELEASE_DATE ${newest_date} PARENT_SCOPE)
  set(LUMETRA2_RELEASES "${releases}" PARENT_SCOPE)
endfunction()
