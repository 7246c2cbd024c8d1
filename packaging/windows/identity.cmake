# SPDX-License-Identifier: MIT
# Who makes the Windows program and what it is, as the version record of velkaro.exe and the
# installer's entry in Settings › Apps show it.
set(VELKARO_COMPANY "The Velkaro developers")
set(VELKARO_COPYRIGHT "Copyright © 2026 The Velkaro developers. MIT License.")
set(VELKARO_FILE_DESCRIPTION "Velkaro 直线度和平面度公差查询")
