#pragma once

class QWidget;

namespace zelmina {

class MapSettings;

// "Настройки отчета. ...": the map of the chosen form for one source. "Применить" writes it and closes,
// "Отменить" closes and writes nothing. True when it was written.
bool edit_map(QWidget* parent, MapSettings& map);

}  // namespace zelmina
