// SLManager: optional development copies of four tables kept as JSON files in the persistent data
// folder (Theme, Piece, Character, CharacterPiece; a Sound file is read and ignored).
#pragma once

#include <string>
#include <vector>

#include "game/data/DataRecords.h"
#include "game/foundation/Singleton.h"

struct PieceData {
    std::string idx;
    std::string piece_Name;
    std::string piece_Position;
    std::string count;

    template <class V>
    void Fields(V& v) {
        DATA_FIELD(v, idx);
        DATA_FIELD(v, piece_Name);
        DATA_FIELD(v, piece_Position);
        DATA_FIELD(v, count);
    }
};

class SLManager : public Pellix::Util::PersistentSingleton<SLManager> {
public:
    std::vector<ThemeData> themeData;
    std::vector<PieceData> pieceData;
    std::vector<CharacterData> characterData;
    std::vector<CharacterPieceData> characterPieceData;
    // Names of the text assets the tables were made from.
    std::string themeDataBase;
    std::string pieceDataBase;
    std::string soundDataBase;
    std::string characterDataBase;
    std::string characterPieceDataBase;
    // A configured text; a written "\n" becomes a line break at creation.
    std::string text;

    // The five files, set at creation.
    std::string themePath;
    std::string piecePath;
    std::string soundPath;
    std::string characterPath;
    std::string characterPiecePath;

    void Fields(engine::FieldVisitor& v) override;

    // True when all five files exist.
    bool Initial() const;
    // Only when all five files exist: reads the four tables. A file that cannot be read or is not a
    // JSON array of records is logged and every list stays as it was.
    void Load();
    // Writes the four lists as compact JSON arrays (the sound file is not written); false when a file
    // could not be written.
    bool Save() const;

protected:
    void Awake() override;
};
