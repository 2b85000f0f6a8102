#pragma once

#include <QSettings>
#include <array>

namespace zelmina {

class Context;

// The named values that a window keeps between its openings: in a file of the station's temporary folder, or in
// one of the year folder that every station shares, which is written as a change of the folder.
class WindowMemory : public QSettings {
public:
    enum class Place { station, year_folder };

    WindowMemory(const Context& context, const QString& file_name, Place place = Place::station);

    // A text that the file keeps under `name` for a member of the settings `S`.
    template <class S>
    struct Text {
        const char* name;
        QString S::*member;
    };

    // Those of `texts` that the file has go into `settings`; the others keep their values.
    template <class S, std::size_t N>
    void read_texts(const std::array<Text<S>, N>& texts, S& settings) const {
        for (const Text<S>& text : texts) {
            const QString key = QString::fromLatin1(text.name);
            if (contains(key)) settings.*text.member = value(key).toString();
        }
    }
    template <class S, std::size_t N>
    void keep_texts(const std::array<Text<S>, N>& texts, const S& settings) {
        for (const Text<S>& text : texts) setValue(QString::fromLatin1(text.name), settings.*text.member);
    }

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
