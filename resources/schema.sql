-- The empty KAVRO data file. "blank.kdb" is built from this script, and a
-- missing database is created as a copy of "blank.kdb".
--
-- Conventions: every table has an auto-numbered key "id"; date-times are REAL
-- day serials (days since 30 December 1899, the fraction the time of day);
-- text columns compare without regard to letter case. The program's NOCASE
-- folds every letter, other SQLite tools' only A to Z, so no index is built
-- over a text column: each would order it differently.
--
-- user_version numbers the schema; storage/schemaupgrade.cpp brings files of
-- an older version up to this one.

PRAGMA user_version = 4;

CREATE TABLE "client" (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "ledtFirstName" TEXT COLLATE NOCASE,
  "ledtLastName" TEXT COLLATE NOCASE,
  "memAddress" TEXT COLLATE NOCASE,
  "dtDOB" REAL,
  "ledtMother" TEXT COLLATE NOCASE,
  "ledtFather" TEXT COLLATE NOCASE,
  "ledtWork" TEXT COLLATE NOCASE,
  "ledtHome" TEXT COLLATE NOCASE,
  "ledtMobile" TEXT COLLATE NOCASE,
  "ledtFax" TEXT COLLATE NOCASE,
  "ledtEmail" TEXT COLLATE NOCASE,
  "ledtSchool" TEXT COLLATE NOCASE,
  "ledtTeacher" TEXT COLLATE NOCASE,
  "ledtGrade" TEXT COLLATE NOCASE,
  "memNotes" TEXT COLLATE NOCASE
);

CREATE TABLE "medicalTypes" (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "type" INTEGER,
  "name" TEXT COLLATE NOCASE
);

CREATE TABLE "medicalDetails" (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "typeID" INTEGER,
  "clientID" INTEGER,
  "value" TEXT COLLATE NOCASE
);
CREATE INDEX "medicalDetails_client" ON "medicalDetails" ("clientID", "typeID");

CREATE TABLE "sessions" (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "clientid" INTEGER,
  "desc" TEXT COLLATE NOCASE,
  "date" REAL,
  "notes" TEXT COLLATE NOCASE
);
CREATE INDEX "sessions_client" ON "sessions" ("clientid");

CREATE TABLE "notes" (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "clientid" INTEGER,
  "desc" TEXT COLLATE NOCASE,
  "date" REAL,
  "notes" TEXT COLLATE NOCASE
);
CREATE INDEX "notes_client" ON "notes" ("clientid");

CREATE TABLE "onotes" (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "desc" TEXT COLLATE NOCASE,
  "date" REAL,
  "notes" TEXT COLLATE NOCASE
);

CREATE TABLE "letters" (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "clientid" INTEGER,
  "desc" TEXT COLLATE NOCASE,
  "type" INTEGER,
  "category" TEXT COLLATE NOCASE,
  "date" REAL,
  "letter" TEXT COLLATE NOCASE,
  "Source" INTEGER,
  "file" BLOB
);
CREATE INDEX "letters_client" ON "letters" ("clientid");

CREATE TABLE "letterTypes" (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "type" INTEGER,
  "categories" TEXT COLLATE NOCASE
);

CREATE TABLE "ocalendar" (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "subject" TEXT COLLATE NOCASE,
  "client" TEXT COLLATE NOCASE,
  "clientid" INTEGER,
  "startdate" REAL,
  "enddate" REAL,
  "showreminder" INTEGER,
  "remindertme" REAL,
  "notes" TEXT COLLATE NOCASE
);
CREATE INDEX "ocalendar_start" ON "ocalendar" ("startdate");
-- The longest appointment bounds how long before a day one that reaches into
-- it can start; this index answers it without reading the table.
CREATE INDEX "ocalendar_span" ON "ocalendar" ("enddate" - "startdate");

CREATE TABLE "otodo" (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "desc" TEXT COLLATE NOCASE,
  "date" REAL,
  "priority" TEXT COLLATE NOCASE,
  "completed" INTEGER,
  "notes" TEXT COLLATE NOCASE
);

CREATE TABLE "ocontacts" (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "Firstname" TEXT COLLATE NOCASE,
  "Lastname" TEXT COLLATE NOCASE,
  "Address" TEXT COLLATE NOCASE,
  "DOB" INTEGER,
  "Work" TEXT COLLATE NOCASE,
  "Home" TEXT COLLATE NOCASE,
  "Mobile" TEXT COLLATE NOCASE,
  "Fax" TEXT COLLATE NOCASE,
  "Email" TEXT COLLATE NOCASE,
  "Notes" TEXT COLLATE NOCASE
);

CREATE TABLE "users" (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "username" TEXT COLLATE NOCASE,
  "password" TEXT
);

CREATE TABLE "settings" (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "variable" TEXT COLLATE NOCASE,
  "value" TEXT COLLATE NOCASE
);

-- Snapshots of unsaved work, written while a window is edited and removed
-- when it is saved or its changes are discarded; what is left after a crash
-- is offered back at the next start. "format" numbers the layout of "fields"
-- (a serialised map of the window's values); "body" holds a document in the
-- program's native format; "recordid" is the edited row, 0 for a new one.
CREATE TABLE "recovery" (
  "id" INTEGER PRIMARY KEY,
  "format" INTEGER NOT NULL,
  "kind" TEXT,
  "clientid" INTEGER NOT NULL DEFAULT 0,
  "recordid" INTEGER NOT NULL DEFAULT 0,
  "caption" TEXT,
  "fields" BLOB,
  "body" BLOB,
  "savedat" REAL
);

-- One category list per document type (General, Letters, Reports,
-- Treatments, Forms, Other); each name is followed by CR LF.
INSERT INTO "letterTypes" ("type", "categories") VALUES
  (0, ''),
  (1, 'Referral' || char(13, 10) || 'Parents' || char(13, 10) || 'School' || char(13, 10) || 'Physician' || char(13, 10)),
  (2, 'Assessment' || char(13, 10) || 'Progress' || char(13, 10) || 'Discharge' || char(13, 10)),
  (3, 'Treatment plan' || char(13, 10) || 'Home programme' || char(13, 10)),
  (4, 'Consent' || char(13, 10) || 'Questionnaire' || char(13, 10)),
  (5, '');

INSERT INTO "settings" ("variable", "value") VALUES ('datafile_version', '1.0');
