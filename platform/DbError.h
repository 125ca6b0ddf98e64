#pragma once
// Failures of the database layer carry the engine error number that the
// windows act on (the numbers of the desktop database engine the data file
// format grew up with) together with the engine's own message.
#include <QString>
#include <stdexcept>

namespace jxc {

namespace err {
inline constexpr int NullValue = 94;          // a null value used where a value is needed
inline constexpr int Generic = 3000;          // any engine failure without a number of its own
inline constexpr int TooLong = 3017;          // field value too large for its field
inline constexpr int NoCurrentRecord = 3021;  // no current record
inline constexpr int Duplicate = 3022;        // duplicate value in a unique index
inline constexpr int FileNotFound = 3024;     // data file not found
inline constexpr int DiskFull = 3026;         // not enough space on the disk
inline constexpr int DiskError = 3043;        // disk or network error
inline constexpr int NotAFile = 3044;         // the path names a folder, not a file
inline constexpr int EmptyFile = 3049;        // the file is empty: no database in it
inline constexpr int ReadOnly = 3027;         // object or database is read-only
inline constexpr int BadPassword = 3031;      // the key does not open the file
inline constexpr int NoIndex = 3015;          // the named index does not exist
inline constexpr int NullKey = 3058;          // key field without a value
inline constexpr int NoTable = 3078;          // table or query not found
inline constexpr int BadName = 3126;          // invalid bracketing of a name
inline constexpr int RecordDeleted = 3167;    // the record was deleted
inline constexpr int Related = 3200;          // record is referenced by another table
inline constexpr int RelatedRequired = 3201;  // a related record is required
inline constexpr int NotInEdit = 3020;        // Update or CancelUpdate without AddNew or Edit
inline constexpr int Locked = 3260;           // locked by another user
inline constexpr int NoField = 3265;          // item (field) not found
inline constexpr int NotDatabase = 3343;      // unrecognised database format / damaged file
inline constexpr int InvalidObject = 3420;    // object invalid or no longer set
inline constexpr int Conversion = 3421;       // data type conversion error
inline constexpr int NotSeekable = 3251;      // operation not supported for this recordset type
}  // namespace err

class DbError : public std::runtime_error {
public:
    // engineWorded: the description is the engine's own message (English,
    // naming tables and fields as they are), not a text the program wrote.
    DbError(int number, const QString& description, bool engineWorded = false)
        : std::runtime_error(description.toStdString()), number_(number), description_(description),
          engineWorded_(engineWorded) {}
    int number() const { return number_; }
    const QString& description() const { return description_; }
    bool engineWorded() const { return engineWorded_; }

private:
    int number_;
    QString description_;
    bool engineWorded_;
};

}  // namespace jxc
