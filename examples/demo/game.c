/* Star Catcher: the Krandle demo.
 *
 * Steer the ship with the arrow keys (or hold the left mouse button to fly towards the pointer), catch
 * the falling stars and dodge the rocks. Escape quits. A 60 Hz timer paces the game; collisions are
 * pixel-exact.
 *
 * Started with the argument "headless" it plays itself for HEADLESS_FRAMES frames and saves the last
 * frame as last-frame.bmp in the current directory (used where there is no screen to show the window). */
#include "krandle_game.h"

#define WIDTH 640
#define HEIGHT 480
#define STARS 6
#define ROCKS 4
#define KEY_ESCAPE 1
#define KEY_UP 200
#define KEY_LEFT 203
#define KEY_RIGHT 205
#define KEY_DOWN 208
#define HEADLESS_FRAMES 300

struct Faller {
  int x, y, speed;
};

static struct Faller stars[STARS];
static struct Faller rocks[ROCKS];
static int shipImage, starImage, rockImage;
static int shipX = WIDTH / 2, shipY = HEIGHT - 48;
static int score, lives = 3, flash;
static int catchSound, crashSound;
static int skyX[40], skyY[40];

static void respawn(struct Faller* f, int minSpeed, int maxSpeed) {
  f->x = _frand(16, WIDTH - 16);
  f->y = -_frand(20, 400);
  f->speed = _frand(minSpeed, maxSpeed);
}

static int isHeadless(void) { return __krStrCompare(_fleft(_fcommandline(), 8), S("headless")) == 0; }

/* In headless mode the ship steers itself towards the lowest star. */
static int autopilotDirection(void) {
  int best = -1, i;
  for (i = 0; i < STARS; ++i)
    if (stars[i].y > 0 && (best < 0 || stars[i].y > stars[best].y)) best = i;
  if (best < 0) return 0;
  if (stars[best].x < shipX - 4) return -1;
  if (stars[best].x > shipX + 4) return 1;
  return 0;
}

static void update(int headless) {
  int i, dx = 0, dy = 0;
  if (headless) {
    dx = autopilotDirection();
  } else if (_fmousedown(1)) {
    int mx = _fmousex(), my = _fmousey();
    dx = mx < shipX - 3 ? -1 : mx > shipX + 3 ? 1 : 0;
    dy = my < shipY - 3 ? -1 : my > shipY + 3 ? 1 : 0;
  } else {
    dx = _fkeydown(KEY_RIGHT) - _fkeydown(KEY_LEFT);
    dy = _fkeydown(KEY_DOWN) - _fkeydown(KEY_UP);
  }
  shipX += dx * 5;
  shipY += dy * 5;
  if (shipX < 16) shipX = 16;
  if (shipX > WIDTH - 16) shipX = WIDTH - 16;
  if (shipY < 40) shipY = 40;
  if (shipY > HEIGHT - 16) shipY = HEIGHT - 16;

  for (i = 0; i < STARS; ++i) {
    stars[i].y += stars[i].speed;
    if (stars[i].y > HEIGHT + 16) respawn(&stars[i], 2, 4);
    if (_fimagescollide(shipImage, shipX, shipY, 0, starImage, stars[i].x, stars[i].y, 0)) {
      score += 10;
      _fplaysound(catchSound);
      respawn(&stars[i], 2, 4);
    }
  }
  for (i = 0; i < ROCKS; ++i) {
    rocks[i].y += rocks[i].speed;
    if (rocks[i].y > HEIGHT + 24) respawn(&rocks[i], 3, 6);
    if (_fimagescollide(shipImage, shipX, shipY, 0, rockImage, rocks[i].x, rocks[i].y, 0)) {
      if (lives > 0) --lives;
      flash = 20;
      _fplaysound(crashSound);
      respawn(&rocks[i], 3, 6);
    }
  }
  for (i = 0; i < 40; ++i) {
    skyY[i] += 1 + (i & 1);
    if (skyY[i] >= HEIGHT) {
      skyY[i] = 0;
      skyX[i] = _frand(0, WIDTH - 1);
    }
  }
  if (flash > 0) --flash;
}

static void draw(void) {
  int i;
  if (flash & 2)
    _fclscolor(90, 0, 0);
  else
    _fclscolor(0, 0, 24);
  _fcls();
  _fcolor(200, 200, 255);
  for (i = 0; i < 40; ++i) _fplot(skyX[i], skyY[i]);
  for (i = 0; i < STARS; ++i) _fdrawimage(starImage, stars[i].x, stars[i].y, 0);
  for (i = 0; i < ROCKS; ++i) _fdrawimage(rockImage, rocks[i].x, rocks[i].y, 0);
  _fdrawimage(shipImage, shipX, shipY, 0);

  _fcolor(255, 255, 255);
  _ftext(10, 8, __krStrConcat(S("Score: "), __krStrFromInt(score)), 0, 0);
  _ftext(WIDTH - 90, 8, __krStrConcat(S("Lives: "), __krStrFromInt(lives)), 0, 0);
  if (lives == 0) {
    _fcolor(255, 220, 60);
    _ftext(WIDTH / 2, HEIGHT / 2, S("GAME OVER - Escape quits"), 1, 1);
  }
}

int main(void) {
  int headless = isHeadless(), frames = 0, timer, i;
  _fapptitle(S("Star Catcher"), S(""));
  _fgraphics(WIDTH, HEIGHT, 0, 2);
  _fsetbuffer(_fbackbuffer());
  shipImage = _floadimage(S("ship.bmp"));
  starImage = _floadimage(S("star.bmp"));
  rockImage = _floadimage(S("rock.bmp"));
  /* Shown to the player (a message box, or standard error without a display): the bound game discards
   * DebugLog lines. */
  if (!shipImage || !starImage || !rockImage)
    _fruntimeerror(S("Star Catcher: ship.bmp, star.bmp and rock.bmp must be in the current folder "
                     "(tools/demo.sh starts the game in build/examples/demo)"));
  /* Sounds are optional: a missing file loads as 0, and playing 0 does nothing. */
  catchSound = _floadsound(S("catch.wav"));
  crashSound = _floadsound(S("crash.wav"));
  _fchannelvolume(_fplaymusic(S("music.mod")), 0.5f);
  _fmidhandle(shipImage);
  _fmidhandle(starImage);
  _fmidhandle(rockImage);
  _fseedrnd(headless ? 1 : _fmillisecs());
  for (i = 0; i < STARS; ++i) respawn(&stars[i], 2, 4);
  for (i = 0; i < ROCKS; ++i) respawn(&rocks[i], 3, 6);
  for (i = 0; i < 40; ++i) {
    skyX[i] = _frand(0, WIDTH - 1);
    skyY[i] = _frand(0, HEIGHT - 1);
  }

  timer = _fcreatetimer(60);
  while (!_fkeyhit(KEY_ESCAPE)) {
    int ticks = _fwaittimer(timer);
    if (headless) ticks = 1; /* a virtual display plays every frame, however slow the machine */
    while (ticks-- > 0)
      if (lives > 0) update(headless);
    draw();
    if (headless && ++frames >= HEADLESS_FRAMES) {
      _fsavebuffer(_fbackbuffer(), S("last-frame.bmp"));
      break;
    }
    _fflip(0);
  }
  return 0;
}
