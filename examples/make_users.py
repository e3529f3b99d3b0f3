#!/usr/bin/env python3
"""Writes SFUSERS.DAT, the sample board's user file.

Each user is one 315-byte record with no header. Five fields are
length-prefixed strings (a count byte, then the characters); every other
byte belongs to the host and is left zero here.

    offset  field         room
       0    user name     30
      31    calling from  45
      77    last call     14   MM-DD-YY HH:MM
      92    phone number  50   NNN-NNN-NNNN
     143    first call    171  MM-DD-YY

Run it from this directory: python3 make_users.py
"""

RECORD_SIZE = 315
FIELDS = (("name", 0), ("place", 31), ("last_call", 77), ("phone", 92), ("first_call", 143))

USERS = [
    dict(name="SYSOP", place="HARBOUR LIGHT, ME", last_call="01-04-93 08:02",
         phone="207-555-0100", first_call="03-12-91"),
    dict(name="JOHN MARSHALL", place="PORTLAND, ME", last_call="01-04-93 09:14",
         phone="207-555-0131", first_call="06-02-92"),
    dict(name="MARY ELLEN PRICE", place="BANGOR, ME", last_call="01-04-93 11:30",
         phone="207-555-0177", first_call="01-04-93"),
    dict(name="BOB O'NEIL", place="SOUTH PORTLAND, ME", last_call="01-05-93 14:05",
         phone="207-555-0154", first_call="11-20-92"),
    dict(name="ANNA KOWALSKI", place="CHICAGO, IL", last_call="01-05-93 19:45",
         phone="312-555-0142", first_call="01-05-93"),
    dict(name="DAVE TURNER", place="AUGUSTA, ME", last_call="01-06-93 22:17",
         phone="207-555-0119", first_call="09-14-92"),
    dict(name="CAROL BISHOP", place="LEWISTON, ME", last_call="12-28-92 17:40",
         phone="207-555-0163", first_call="12-01-92"),
    dict(name="FRANK DELUCA", place="NASHUA, NH", last_call="12-30-92 21:05",
         phone="603-555-0108", first_call="04-22-92"),
    dict(name="HELEN STRAND", place="BRUNSWICK, ME", last_call="01-02-93 10:12",
         phone="207-555-0190", first_call="12-15-92"),
    dict(name="PETER NGUYEN", place="BOSTON, MA", last_call="01-03-93 23:58",
         phone="617-555-0125", first_call="08-30-92"),
    dict(name="RUTH ABERNATHY", place="BATH, ME", last_call="12-19-92 07:33",
         phone="207-555-0147", first_call="02-11-92"),
    dict(name="SAM WEBSTER", place="KENNEBUNK, ME", last_call="01-01-93 00:04",
         phone="207-555-0186", first_call="10-05-92"),
]


def record(user):
    data = bytearray(RECORD_SIZE)
    for field, offset in FIELDS:
        text = user[field].encode("cp437")
        data[offset] = len(text)
        data[offset + 1:offset + 1 + len(text)] = text
    return bytes(data)


def main():
    with open("SFUSERS.DAT", "wb") as out:
        for user in USERS:
            out.write(record(user))


if __name__ == "__main__":
    main()
