#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The winget manifest of an MSI, in its three files (version, installer, default locale), into
# OUT_DIR. The MSI's address is the release address (TALLYLOOM_RELEASE_URL) and its name.
# Usage: tools/make-winget.sh MSI VERSION PRODUCT_CODE UPGRADE_CODE RELEASE_URL OUT_DIR
set -euo pipefail

msi=$1 version=$2 product=$3 upgrade=$4 url=$5 out=$6
id=Tallyloom.Tallyloom
manifest=1.6.0
sha=$(sha256sum "$msi" | cut -d' ' -f1 | tr a-f A-F)
rm -rf "$out" && mkdir -p "$out"

cat > "$out/$id.yaml" <<YAML
# yaml-language-server: \$schema=https://aka.ms/winget-manifest.version.$manifest.schema.json
PackageIdentifier: $id
PackageVersion: $version
DefaultLocale: en-US
ManifestType: version
ManifestVersion: $manifest
YAML

cat > "$out/$id.installer.yaml" <<YAML
# yaml-language-server: \$schema=https://aka.ms/winget-manifest.installer.$manifest.schema.json
PackageIdentifier: $id
PackageVersion: $version
InstallerType: wix
Scope: machine
InstallModes:
  - interactive
  - silent
  - silentWithProgress
InstallerSwitches:
  Silent: /qn /norestart
  SilentWithProgress: /qb /norestart
UpgradeBehavior: install
ProductCode: '$product'
AppsAndFeaturesEntries:
  - DisplayName: Tallyloom
    Publisher: The Tallyloom developers
    DisplayVersion: $version
    ProductCode: '$product'
    UpgradeCode: '$upgrade'
Installers:
  - Architecture: x64
    InstallerUrl: $url/$(basename "$msi")
    InstallerSha256: $sha
ManifestType: installer
ManifestVersion: $manifest
YAML

cat > "$out/$id.locale.en-US.yaml" <<YAML
# yaml-language-server: \$schema=https://aka.ms/winget-manifest.defaultLocale.$manifest.schema.json
PackageIdentifier: $id
PackageVersion: $version
PackageLocale: en-US
Publisher: The Tallyloom developers
PackageName: Tallyloom
License: GPL-3.0-or-later
ShortDescription: Inserts incrementing numbers into repeated sections of text
Description: Tallyloom repeats a few template lines as often as you ask and numbers them as it goes, with formats, lists, dates and times; tallyloom-cli gives the same output from scripts.
Moniker: tallyloom
Tags:
  - text
  - numbering
  - sequence
  - template
  - generator
ManifestType: defaultLocale
ManifestVersion: $manifest
YAML
ls "$out"
