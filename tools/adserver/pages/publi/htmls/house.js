// Shared by every house-ad page: texts by theme and language, the bridge to the app
// (window.Kestrel.call), the event reports and the store link.
(function () {
  "use strict";

  var script = document.currentScript;
  var params = new URLSearchParams(location.search);
  var spanish = params.get("idioma") === "es";

  var themes = {
    hoyo: { title: "Hoyo", es: "Minigolf en 3D: 60 hoyos te esperan", en: "3D minigolf: 60 holes are waiting" },
    playa: { title: "Hoyo Playa", es: "Golf entre olas y palmeras", en: "Golf among waves and palm trees" },
    desierto: { title: "Dunas Golf", es: "Dunas, cactus y un hoyo en uno", en: "Dunes, cacti and a hole in one" },
    lago: { title: "Lago Putt", es: "Cada tiro, sobre el agua", en: "Every shot over the water" }
  };
  var words = {
    play: { es: "Jugar", en: "Play" },
    waiting: { es: "Tu recompensa llega en {n} s", en: "Your reward arrives in {n} s" },
    rewarded: { es: "¡Recompensa conseguida! Ya puedes cerrar.", en: "Reward earned! You can close now." }
  };

  function say(entry) { return spanish ? entry.es : entry.en; }

  function bridge(message) {
    if (window.Kestrel && typeof window.Kestrel.call === "function") window.Kestrel.call(message);
  }

  // Events go to publi/evento next to this script's folder, with the page's own tracking query.
  function report(kind) {
    if (params.get("enviar_eventos") !== "true") return;
    var query = new URLSearchParams(location.search);
    query.delete("enviar_eventos");
    query.set("evento", kind);
    var url = new URL("../evento", script.src);
    url.search = query.toString();
    fetch(url.href, { cache: "no-store" }).catch(function () {});
  }

  function openStore() {
    var destination = params.get("app_destino") || "-1";
    report("click");
    bridge("click " + destination);
    var store = new URL("../../store/apps/details", script.src);
    store.search = "?id=" + encodeURIComponent("app." + destination);
    location.href = store.href;
  }

  function fill(theme) {
    document.querySelectorAll("[data-text=title]").forEach(function (e) { e.textContent = theme.title; });
    document.querySelectorAll("[data-text=tagline]").forEach(function (e) { e.textContent = say(theme); });
    document.querySelectorAll(".cta").forEach(function (e) {
      e.textContent = say(words.play);
      e.addEventListener("click", openStore);
    });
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
      report("completado");
      bridge("completado");
    }, 1000);
  }

  document.addEventListener("DOMContentLoaded", function () {
    var name = params.get("tema");
    var key = Object.prototype.hasOwnProperty.call(themes, name) ? name : document.body.dataset.tema || "hoyo";
    var format = document.body.dataset.formato;
    document.body.classList.add(key);
    fill(themes[key]);
    if (format === "incentivado") countDown(15);
    report("impresion");
    bridge("cargado " + format);
  });
})();
