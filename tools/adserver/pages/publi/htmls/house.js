// Shared by every house-ad page: the advertised game (by ?tema=, else the page's own
// data-tema), texts in Spanish for idioma=es and English otherwise, the bridge to the app
// (window.Kestrel.call), the event reports to publi/evento and the store link.
(function () {
  "use strict";

  var script = document.currentScript;
  var params = new URLSearchParams(location.search);
  var spanish = params.get("idioma") === "es";

  // The publisher's other games (and the studio itself, for the default pages).
  var games = {
    tidepool: {
      title: "Tidepool Tiles",
      icon: "iconos/tidepool.svg",
      rating: "4.7",
      genre: { es: "Puzle", en: "Puzzle" },
      tagline: { es: "Une conchas, libera estrellas de mar y relájate junto a la orilla",
                 en: "Match shells, free the starfish and unwind by the shore" },
      features: { es: ["Más de 300 niveles relajantes", "Juega sin conexión", "Mareas nuevas cada semana"],
                  en: ["300+ relaxing levels", "Plays offline", "New tides every week"] }
    },
    sandhopper: {
      title: "Sandhopper Rally",
      icon: "iconos/sandhopper.svg",
      rating: "4.5",
      genre: { es: "Carreras", en: "Racing" },
      tagline: { es: "Salta las dunas, derrapa en los cañones y gana al atardecer",
                 en: "Jump the dunes, drift the canyons, beat the sunset" },
      features: { es: ["40 pistas en el desierto", "12 buggies que mejorar", "Se juega con un dedo"],
                  en: ["40 desert tracks", "12 buggies to tune", "One-thumb controls"] }
    },
    lantern: {
      title: "Lantern Loft",
      icon: "iconos/lantern.svg",
      rating: "4.8",
      genre: { es: "Objetos ocultos", en: "Hidden objects" },
      tagline: { es: "Enciende los farolillos y descubre los secretos del desván",
                 en: "Light the lanterns and uncover the attic's secrets" },
      features: { es: ["Salas dibujadas a mano", "Una historia por capítulos", "Sin cronómetro ni prisas"],
                  en: ["Hand-drawn rooms", "A cosy story in chapters", "No timers, no rush"] }
    },
    estudio: {
      title: "Hoyo Games",
      icon: "iconos/hoyo-games.svg",
      genre: { es: "Juegos gratis", en: "Free games" },
      tagline: { es: "Más juegos gratis de los creadores de Hoyo", en: "More free games from the makers of Hoyo" },
      catalogue: ["tidepool", "sandhopper", "lantern"]
    }
  };
  var words = {
    install: { es: "Instalar gratis", en: "Install free" },
    browse: { es: "Ver los juegos", en: "See the games" },
    ad: { es: "Anuncio", en: "Ad" },
    waiting: { es: "Tu recompensa llega en {n} s", en: "Your reward arrives in {n} s" },
    rewarded: { es: "¡Recompensa conseguida! Ya puedes cerrar el anuncio.",
                en: "Reward earned! You can close this ad now." }
  };
  var rewardSeconds = 15;

  function say(entry) { return spanish ? entry.es : entry.en; }

  function bridge(message) {
    if (window.Kestrel && typeof window.Kestrel.call === "function") window.Kestrel.call(message);
  }

  // Beside this script: ../evento is publi/evento, iconos/ the icons, ../../store the store page.
  function near(path) { return new URL(path, script.src); }

  // With enviar_eventos=true the page reports its events with its own tracking query.
  function report(kind) {
    if (params.get("enviar_eventos") !== "true") return;
    var query = new URLSearchParams(location.search);
    query.delete("enviar_eventos");
    query.set("evento", kind);
    var url = near("../evento");
    url.search = query.toString();
    if (window.fetch) {
      fetch(url.href, { cache: "no-store", keepalive: true }).catch(function () {});
    } else {
      new Image().src = url.href;
    }
  }

  function openStore() {
    var destination = params.get("app_destino") || "-1";
    report("click");
    bridge("click " + destination);
    var store = near("../../store/apps/details");
    store.search = "?id=" + encodeURIComponent("app." + destination);
    location.href = store.href;
  }

  function each(selector, fn) { Array.prototype.forEach.call(document.querySelectorAll(selector), fn); }

  function stars(rating) {
    var full = Math.round(Number(rating));
    return "★★★★★".slice(0, full) + "☆☆☆☆☆".slice(0, 5 - full);
  }

  function fill(game) {
    each("[data-text=title]", function (e) { e.textContent = game.title; });
    each("[data-text=tagline]", function (e) { e.textContent = say(game.tagline); });
    each("[data-text=genre]", function (e) { e.textContent = say(game.genre); });
    each("[data-text=ad]", function (e) { e.textContent = say(words.ad); });
    each("[data-text=rating]", function (e) {
      if (!game.rating) return e.remove();
      e.innerHTML = "";
      var s = document.createElement("span");
      s.className = "stars";
      s.textContent = stars(game.rating);
      e.appendChild(s);
      e.appendChild(document.createTextNode(" " + game.rating));
    });
    each("img.icon", function (e) { e.src = near(game.icon).href; e.alt = game.title; });
    each(".features", function (list) {
      var items = game.catalogue
        ? game.catalogue.map(function (key) { return { text: games[key].title, icon: games[key].icon }; })
        : say(game.features).map(function (text) { return { text: text }; });
      items.forEach(function (item) {
        var li = document.createElement("li");
        if (item.icon) {
          var img = document.createElement("img");
          img.src = near(item.icon).href;
          img.alt = "";
          li.appendChild(img);
          li.className = "game";
        }
        li.appendChild(document.createTextNode(item.text));
        list.appendChild(li);
      });
    });
    each(".cta", function (e) {
      e.textContent = say(game.catalogue ? words.browse : words.install);
      e.addEventListener("click", openStore);
    });
    // The tracking query, small, so a tester sees what the app sent.
    each(".tracking", function (e) { e.textContent = location.search.slice(1); });
  }

  function countDown(seconds) {
    var status = document.querySelector(".status");
    var bar = document.querySelector(".progress");
    if (!status || !bar) return;
    var left = seconds;
    var show = function () { status.textContent = say(words.waiting).replace("{n}", String(left)); };
    show();
    requestAnimationFrame(function () { bar.classList.add("running"); });
    var timer = setInterval(function () {
      left -= 1;
      if (left > 0) return show();
      clearInterval(timer);
      status.textContent = say(words.rewarded);
      document.body.classList.add("rewarded");
      report("complete");
      bridge("complete");
    }, 1000);
  }

  document.addEventListener("DOMContentLoaded", function () {
    var asked = params.get("tema");
    var key = Object.prototype.hasOwnProperty.call(games, asked) ? asked : document.body.dataset.tema;
    var format = document.body.dataset.formato;
    document.documentElement.lang = spanish ? "es" : "en";
    document.body.classList.add(key);
    fill(games[key]);
    if (format === "incentivado") countDown(rewardSeconds);
    report("impression");
    var page = location.pathname.slice(location.pathname.lastIndexOf("/") + 1);
    bridge("loaded " + page + (asked ? " " + asked : ""));
  });
})();
