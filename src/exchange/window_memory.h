#pragma once

#include <QSettings>

namespace zelmina {

class Context;

// The named values that a window keeps between its openings: in a file of the station's temporary folder, or in
// one of the year folder that every station shares, which is written as a change of the folder.
class WindowMemory : public QSettings {
public:
    enum class Place { station, year_folder };

    WindowMemory(const Context& context, const QString& file_name, Place place = Place::station);

    // A choice counted from 1; the first when there is none.
    int choice(const QString& key, int last) const;

    // Both throw when they fail.
    void write();
    void erase();

private:
    const Context& context_;
    QString name_;
    Place place_;
};

}  // namespace zelmina
