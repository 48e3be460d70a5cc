// Forward declarations of the play tables; the full tables replace this.
#pragma once

enum spritenum_t : int;
enum statenum_t : int;
enum mobjtype_t : int;
struct state_t;
struct mobjinfo_t;
