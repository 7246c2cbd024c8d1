# SPDX-License-Identifier: MIT
# Sourced by the scripts that build what the Windows program carries from Debian's own sources
# (qt.sh, qt_translations.sh): a source package fetched through apt and checked against its .dsc.

# download_debian_source APT_DIR PACKAGE VERSION DEST: downloads PACKAGE's source at VERSION into
# DEST, through a private apt configuration in APT_DIR that adds deb-src entries for the suites the
# host already uses, so the host's own apt setup stays as it is.
download_debian_source() {
    local apt=$1 package=$2 version=$3 dest=$4 codename
    # shellcheck source=/dev/null
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/parts" "$dest"
    {
        { cat /etc/apt/sources.list.d/*.sources 2>/dev/null || true; } | awk -v suite="$codename" '
            function flush() {
                if (types ~ /(^| )deb( |$)/ && (" " suites " ") ~ (" " suite " "))
                    for (u in uris) print "deb-src " (key ? "[signed-by=" key "] " : "") uris[u] " " suite " " comps
                delete uris; types = suites = comps = key = ""
            }
            /^[ \t]*$/ { flush(); next }
            /^Types:/ { sub(/^Types:[ \t]*/, ""); types = $0 }
            /^URIs:/ { for (i = 2; i <= NF; i++) uris[i] = $i }
            /^Suites:/ { sub(/^Suites:[ \t]*/, ""); suites = $0 }
            /^Components:/ { sub(/^Components:[ \t]*/, ""); comps = $0 }
            /^Signed-By:/ { key = $2 }
            END { flush() }'
        { cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null || true; } |
            awk -v suite="$codename" '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i == suite) { $1 = "deb-src"; print; next } }'
    } | sort -u >"$apt/sources.list"
    [ -s "$apt/sources.list" ] || { echo "no Debian $codename entry in the apt sources" >&2; return 1; }
    local opts=(-o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts="$apt/parts"
        -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache" -o APT::Sandbox::User=root)
    apt-get "${opts[@]}" -qq update &&
        (cd "$dest" && apt-get "${opts[@]}" -qq source --download-only "$package=$version")
}

# verify_debian_source DIR PACKAGE: every file that DIR's .dsc of PACKAGE lists matches its
# SHA-256 there.
verify_debian_source() {
    local dir=$1 dsc
    dsc=$(echo "$dir/${2}_"*.dsc)
    [ -f "$dsc" ] || { echo "no .dsc of $2 in $dir" >&2; return 1; }
    awk '/^Checksums-Sha256:/ { on = 1; next } /^[^ ]/ { on = 0 } on && NF == 3 { print $1 "  " $3 }' "$dsc" |
        (cd "$dir" && sha256sum --quiet -c -)
}
