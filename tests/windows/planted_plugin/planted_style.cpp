// SPDX-License-Identifier: MIT
// Once loaded into a process, writes the file that PLANTED_MARKER names: the proof that it ran.
#include <QStyle>
#include <QStylePlugin>

#include <cstdio>
#include <cstdlib>

namespace {

const bool marked = [] {
    if (const char* path = std::getenv("PLANTED_MARKER")) {
        if (std::FILE* file = std::fopen(path, "w")) {
            std::fputs("loaded\n", file);
            std::fclose(file);
        }
    }
    return true;
}();

}  // namespace

class PlantedStyle : public QStylePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QStyleFactoryInterface_iid FILE "planted.json")

  public:
    QStyle* create(const QString&) override { return nullptr; }
};

#include "planted_style.moc"
