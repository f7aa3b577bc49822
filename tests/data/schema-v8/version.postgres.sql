-- The version of this schema (Schema::Version, core/data/SchemaVersion.h):
-- one row, written with the schema and again when opening brings a
-- database of an earlier version up to date. SQLite keeps it in the file's
-- own user_version.
CREATE TABLE tblSchemaVersion (
    Version INTEGER NOT NULL
);
