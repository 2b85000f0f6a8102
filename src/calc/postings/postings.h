#pragma once

#include <QList>
#include <memory>
#include <optional>

#include "calc/postings/posting_fields.h"

namespace zelmina {

// Postings in their order, with all of posting_fields() and no nulls. A month may hold hundreds of thousands, yet few
// different accounts and codes. So a column keeps each of its values once, and every operation names the columns that
// it looks at and runs once for each of their combinations. It is a value, and copies are cheap.
//
//     const Table groups = postings.filter(post::accounts, is_turnover).summed_by(post::owner + post::accounts);
class Postings {
public:
    Postings();
    // Takes columns by name; those that the rows lack are empty.
    explicit Postings(const Table& rows);

    // The rows of a turnover file for one month, or for all. With `columns`, the others stay empty. While a
    // TurnoverReadings is in charge, it answers.
    static Postings read(const QString& path, std::optional<int> month, const Columns& columns = {});
    // The same from the file itself.
    static Postings read_file(const QString& path, std::optional<int> month, const Columns& columns = {});
    // How many times this thread has read postings from a file.
    static int files_read();
    // While a TurnoverReadings is in charge, the combinations of columns that the postings were grouped by, and the
    // sums by them, are kept for the forms that ask for them again (combinations(), summed_by()); it forgets them
    // when it ends.
    static void forget_kept_combinations();

    // Those of the month, or all.
    [[nodiscard]] Postings of_month(std::optional<int> month) const;
    // The same with the other columns empty; without `columns`, all of them. `mes` stays.
    [[nodiscard]] Postings only(const Columns& columns) const;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    // A row for each combination, in key order, with these columns and the sum in `gsum`.
    Table summed_by(const Columns& key) const;
    // Each combination once, in the order in which they first occur.
    Table distinct(const Columns& columns) const;
    // A row for each posting; without `columns`, whole.
    Table rows(const Columns& columns = {}) const;

    // The kinds of postings by these columns: each combination once, as distinct() gives them, and for each posting
    // the row of its own. Work that depends on those columns alone is done once for each kind, not for each posting.
    struct Kinds {
        Table rows;
        QList<quint32> of_posting;
    };
    Kinds kinds(const Columns& columns) const;

    // A column's cells without a row for each posting (below).
    class Cells;
    Cells cells(const ColumnName& column) const;

    // Whether one of the different values that the column keeps passes, each tested once. It may keep a value that
    // no posting holds any longer, so this tells only that no posting holds one that passes when it is false: a
    // change of the postings that holds such a value is then left undone without a look at each of them.
    bool may_hold(const ColumnName& column, const std::function<bool(const Value&)>& test) const;

    // Tests and changes see only the `seen` columns.
    bool any(const Columns& seen, const RowTest& test) const;
    [[nodiscard]] Postings filter(const Columns& seen, const RowTest& test) const;
    void update(const Columns& seen, const RowChange& change);
    // The same for a routine that takes a table. It must keep the rows and their order.
    void update_all(const Columns& seen, const std::function<void(Table&)>& change);

    void fill(const ColumnName& column, const Value& value);
    void append(const Postings& more);

    // The same postings in the same order, each cell of the same kind and the same down to the last blank.
    bool is_identical(const Postings& other) const;

private:
    using Numbers = QList<quint32>;

    struct Kept {
        std::shared_ptr<const std::vector<quint32>> rows;  // of the column's `of_row`
        std::optional<Numbers> taken;                      // their places, once a copy has looked
    };
    struct Stored {
        QList<Value> values;  // all different; some may be unused
        Numbers of_row;       // positions among them; none while there is a single value
        // The rows that filters kept, until the column is first looked at (column()): the columns that nobody reads
        // after a filter are not copied. Copies of the filtered postings share it, and the list taken for one.
        std::shared_ptr<Kept> kept;

        quint32 at(std::size_t row) const { return of_row.isEmpty() ? 0 : of_row[row]; }
    };
    struct Combinations {
        Numbers of_row;
        Numbers first_rows;
    };
    class Builder;
    struct KeptCombinations;
    static KeptCombinations& kept_combinations();

public:
    // A column's different values, and each posting's place among them: work on a cell can be done once for each
    // value. It reads the postings, which must outlive it.
    class Cells {
    public:
        const QList<Value>& values() const { return stored_.values; }
        quint32 place(std::size_t posting) const { return stored_.at(posting); }
        const Value& operator[](std::size_t posting) const { return stored_.values[place(posting)]; }

    private:
        friend class Postings;
        explicit Cells(const Stored& stored) : stored_(stored) {}
        const Stored& stored_;
    };

private:
    // A column with the rows that filters kept: what every operation reads.
    const Stored& column(std::size_t position) const;
    const Stored& column(const ColumnName& name) const;

    Combinations combinations(const Columns& columns) const;
    Combinations combinations_of(const std::vector<const Stored*>& varying) const;
    Table take(const Columns& columns, const Numbers& rows) const;
    Table sums_by(const Columns& key) const;

    mutable std::vector<Stored> columns_;  // in the order of posting_fields(); column() takes the kept rows
    std::size_t size_ = 0;
};

}  // namespace zelmina
